// vcx: inspect and convert the game's VCX pictures.
//
//   vcx info FILE...                              header, sizes and completeness of each file
//   vcx topng FILE.vcx OUT.png [--palette PAL]    indexed PNG, index 0 transparent
//   vcx frompng IN.png OUT.vcx [--palette PAL]    back to a VCX picture
//   vcx sheet DATADIR OUT.png [--scale N] [--only TEXT]
//                                                 every picture at the sizes the game draws it
//
// Exit status: 0 done; 1 a picture or palette that is not what it should be (info: a truncated
// or over-long file); 2 a usage error or an input that cannot be read (missing, a directory, a
// FIFO); 3 an output that could not be written (the target is then left as it was).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "png_convert.h"
#include "sheet.h"
#include "vcx_io.h"

namespace {

using zx::vcx::Error;
using zx::vcx::Palette;
using zx::vcx::Picture;

constexpr int kExitBadContent = 1;
constexpr int kExitUsage = 2;  // also an input that cannot be read
// An output that could not be written: the program's own code for it.
using zx::platform::kExitOutputFailed;

int usage() {
  std::fprintf(stderr,
               "usage: vcx info FILE...\n"
               "       vcx topng FILE.vcx OUT.png [--palette tt5.pal]\n"
               "       vcx frompng IN.png OUT.vcx [--palette tt5.pal]\n"
               "       vcx sheet DATADIR OUT.png [--scale N] [--only TEXT]\n");
  return kExitUsage;
}

int exitCodeOf(const Error& error) {
  switch (error.kind) {
    case Error::Kind::Input:
      return kExitUsage;
    case Error::Kind::Output:
      return kExitOutputFailed;
    case Error::Kind::Content:
      break;
  }
  return kExitBadContent;
}

int fail(const Error& error) {
  std::fprintf(stderr, "vcx: %s\n", error.message.c_str());
  return exitCodeOf(error);
}

// Splits the arguments after the command into positional ones and the --palette / --scale
// options.
struct Args {
  std::vector<std::string> positional;
  std::string palette;
  std::string only;
  int scale = 1;
  std::string error;
};

Args parseArgs(int argc, char** argv) {
  Args args;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--palette" || a == "--scale" || a == "--only") {
      if (i + 1 >= argc) {
        args.error = a + " needs a value";
        return args;
      }
      const std::string v = argv[++i];
      if (a == "--palette") {
        args.palette = v;
      } else if (a == "--only") {
        args.only = v;
      } else {
        args.scale = std::atoi(v.c_str());
        if (args.scale < 1 || args.scale > 8) args.error = "--scale must be 1 to 8";
      }
    } else {
      args.positional.push_back(a);
    }
  }
  return args;
}

// The palette to use: the named file, or "tt5.pal" next to the picture, or a grey ramp.
bool choosePalette(const std::string& named, const std::filesystem::path& nextTo, Palette& pal,
                   Error& error) {
  if (!named.empty()) return zx::vcx::readPalette(named, pal, error);
  const std::filesystem::path beside = nextTo.parent_path() / "tt5.pal";
  std::error_code ec;
  if (std::filesystem::exists(beside, ec)) return zx::vcx::readPalette(beside, pal, error);
  pal = zx::vcx::greyPalette();
  return true;
}

int cmdInfo(const Args& args) {
  if (args.positional.empty()) return usage();
  int status = 0;
  for (const std::string& name : args.positional) {
    zx::vcx::VcxInfo info;
    Error error;
    if (!zx::vcx::inspectVcx(name, info, error)) {
      status = std::max(status, fail(error));
      continue;
    }
    if (!info.hasHeader) {
      std::printf("%s: short header (%llu bytes), not a VCX picture\n", name.c_str(),
                  static_cast<unsigned long long>(info.heldBytes));
      status = std::max(status, kExitBadContent);
      continue;
    }
    const char* state = "complete";
    if (info.heldBytes < info.announcedBytes) {
      state = "TRUNCATED";
      status = std::max(status, kExitBadContent);
    } else if (info.heldBytes > info.announcedBytes) {
      state = "has extra bytes";
      status = std::max(status, kExitBadContent);
    }
    std::printf("%s: %u x %u, header announces %llu pixel bytes, file holds %llu: %s\n",
                name.c_str(), info.width, info.height,
                static_cast<unsigned long long>(info.announcedBytes),
                static_cast<unsigned long long>(info.heldBytes), state);
  }
  return status;
}

int cmdToPng(const Args& args) {
  if (args.positional.size() != 2) return usage();
  Error error;
  Picture pic;
  if (!zx::vcx::readVcx(args.positional[0], pic, error)) return fail(error);
  Palette pal;
  if (!choosePalette(args.palette, args.positional[0], pal, error)) return fail(error);
  if (!zx::vcx::writeIndexedPng(args.positional[1], pic, pal, true, error)) return fail(error);
  return 0;
}

int cmdFromPng(const Args& args) {
  if (args.positional.size() != 2) return usage();
  Error error;
  Palette pal;
  if (!choosePalette(args.palette, args.positional[1], pal, error)) return fail(error);
  zx::vcx::PngImage png;
  if (!zx::vcx::readPng(args.positional[0], png, error)) return fail(error);
  Picture pic;
  if (!zx::vcx::pngToPicture(png, pal, pic, error)) {
    error.message = args.positional[0] + ": " + error.message;
    return fail(error);
  }
  if (!zx::vcx::writeVcx(args.positional[1], pic, error)) return fail(error);
  return 0;
}

int cmdSheet(const Args& args) {
  if (args.positional.size() != 2) return usage();
  Error error;
  if (!zx::vcx::writeSheet(args.positional[0], args.positional[1], args.scale, args.only, error))
    return fail(error);
  return 0;
}

int run(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string cmd = argv[1];
  const Args args = parseArgs(argc, argv);
  if (!args.error.empty()) return fail({Error::Kind::Input, args.error});
  if (cmd == "info") return cmdInfo(args);
  if (cmd == "topng") return cmdToPng(args);
  if (cmd == "frompng") return cmdFromPng(args);
  if (cmd == "sheet") return cmdSheet(args);
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  int status = run(argc, argv);
  // What info printed must have reached the standard output.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "vcx: cannot write the standard output: %s\n",
                 std::strerror(errno != 0 ? errno : EIO));
    status = std::max(status, kExitOutputFailed);
  }
  return status;
}
