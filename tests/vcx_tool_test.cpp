// The vcx picture tool, run as a program: conversions keep every byte, bad input fails loudly.
#include <gtest/gtest.h>

#include "support/game_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <zlib.h>

#include "platform/png_io.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::vector<uint8_t> vcxBytes(uint16_t w, uint16_t h, const std::vector<uint8_t>& px) {
  std::vector<uint8_t> b(4 + px.size());
  b[0] = static_cast<uint8_t>(w & 0xFF);
  b[1] = static_cast<uint8_t>(w >> 8);
  b[2] = static_cast<uint8_t>(h & 0xFF);
  b[3] = static_cast<uint8_t>(h >> 8);
  for (size_t i = 0; i < px.size(); ++i) b[4 + i] = px[i];
  return b;
}

void appendBigEndian(std::vector<uint8_t>& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  appendBigEndian(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  appendBigEndian(png,
                  static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A valid PNG header declaring w x h 8-bit RGBA pixels, with no pixel data behind it.
std::vector<uint8_t> pngDeclaring(uint32_t w, uint32_t h) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  appendBigEndian(ihdr, w);
  appendBigEndian(ihdr, h);
  for (uint8_t v : {8, 6, 0, 0, 0}) ihdr.push_back(v);  // depth, RGBA, deflate, filter, plain
  appendChunk(png, "IHDR", ihdr);
  appendChunk(png, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  appendChunk(png, "IEND", {});
  return png;
}

class VcxToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool = fs::path(ZX_BINARY_DIR) / "tools" / "vcx" / "vcx";
    if (!fs::exists(tool)) GTEST_SKIP() << "the vcx tool is not built at " << tool;
    // A directory of this process's own, so that runs at the same time do not meet.
    dir = zx::test::tempDir(
        "vcx_tool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A small palette: entry i is (i mod 64, (i / 4) mod 64, 63 - i mod 64).
    palette.resize(768);
    for (int i = 0; i < 256; ++i) {
      palette[3 * i] = static_cast<uint8_t>(i % 64);
      palette[3 * i + 1] = static_cast<uint8_t>((i / 4) % 64);
      palette[3 * i + 2] = static_cast<uint8_t>(63 - i % 64);
    }
    writeBytes(dir / "tt5.pal", palette);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Runs the tool with the arguments; returns its exit status, stderr in `err`.
  int run(const std::string& args, std::string* err = nullptr) {
    const fs::path errFile = dir / "stderr.txt";
    const std::string cmd =
        "\"" + tool.string() + "\" " + args + " >/dev/null 2>\"" + errFile.string() + "\"";
    const int status = std::system(cmd.c_str());
    if (err) {
      const std::vector<uint8_t> b = readBytes(errFile);
      err->assign(b.begin(), b.end());
    }
    return status;
  }
  std::string q(const fs::path& p) { return "\"" + p.string() + "\""; }

  fs::path tool, dir;
  std::vector<uint8_t> palette;
};

TEST_F(VcxToolTest, TopngThenFrompngGivesTheSameBytes) {
  std::vector<uint8_t> px(37 * 11);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 7) % 256);
  const std::vector<uint8_t> original = vcxBytes(37, 11, px);
  writeBytes(dir / "a.vcx", original);
  ASSERT_EQ(run("topng " + q(dir / "a.vcx") + " " + q(dir / "a.png")), 0);
  ASSERT_EQ(run("frompng " + q(dir / "a.png") + " " + q(dir / "b.vcx")), 0);
  EXPECT_EQ(readBytes(dir / "b.vcx"), original);
}

TEST_F(VcxToolTest, EveryGeneratedPictureSurvivesTheRoundTrip) {
  const std::string data = zx::test::dataDir();
  if (!fs::exists(fs::path(data) / "tt8.vcx")) GTEST_SKIP() << "no generated data in " << data;
  const fs::path pal = fs::path(data) / "tt5.pal";
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".vcx") continue;
    ++seen;
    SCOPED_TRACE(entry.path().filename().string());
    const fs::path png = dir / "x.png", back = dir / "x.vcx";
    ASSERT_EQ(run("topng " + q(entry.path()) + " " + q(png) + " --palette " + q(pal)), 0);
    ASSERT_EQ(run("frompng " + q(png) + " " + q(back) + " --palette " + q(pal)), 0);
    EXPECT_EQ(readBytes(back), readBytes(entry.path()));
  }
  EXPECT_GT(seen, 0);
}

TEST_F(VcxToolTest, TopngMarksIndexZeroTransparent) {
  writeBytes(dir / "a.vcx", vcxBytes(2, 1, {0, 5}));
  ASSERT_EQ(run("topng " + q(dir / "a.vcx") + " " + q(dir / "a.png")), 0);
  std::string error;
  const auto png = zx::platform::readPng(dir / "a.png", error);
  ASSERT_TRUE(png) << error;
  ASSERT_TRUE(png->indexed);
  EXPECT_EQ(png->indices, (std::vector<uint8_t>{0, 5}));
  EXPECT_EQ(png->rgba[3], 0) << "index 0 is transparent";
  EXPECT_EQ(png->rgba[7], 255);
}

// An RGB picture maps to the nearest palette colour; alpha below 128 and the exact colour of
// entry 0 give 0.
TEST_F(VcxToolTest, FrompngMapsTrueColourToTheNearestEntry) {
  auto dac8 = [&](int i, int c) { return static_cast<uint32_t>(palette[3 * i + c] * 255 / 63); };
  auto rgbOf = [&](int i) { return (dac8(i, 0) << 16) | (dac8(i, 1) << 8) | dac8(i, 2); };
  // Entry 0 exactly, entry 77 exactly, entry 200 nudged by one step in red.
  const uint32_t pixels[3] = {rgbOf(0), rgbOf(77), rgbOf(200) + (1u << 16)};
  std::string error;
  ASSERT_TRUE(zx::platform::writePngRgb(dir / "rgb.png", 3, 1, pixels, error)) << error;
  ASSERT_EQ(run("frompng " + q(dir / "rgb.png") + " " + q(dir / "rgb.vcx")), 0);
  EXPECT_EQ(readBytes(dir / "rgb.vcx"), vcxBytes(3, 1, {0, 77, 200}));
}

TEST_F(VcxToolTest, InfoReportsWhatTheHeaderAnnouncesAgainstTheFile) {
  writeBytes(dir / "ok.vcx", vcxBytes(3, 2, {1, 2, 3, 4, 5, 6}));
  writeBytes(dir / "short.vcx", vcxBytes(3, 2, {1, 2, 3}));
  writeBytes(dir / "long.vcx", vcxBytes(1, 1, {1, 2}));
  writeBytes(dir / "tiny.vcx", {7, 0});
  EXPECT_EQ(run("info " + q(dir / "ok.vcx")), 0);
  EXPECT_NE(run("info " + q(dir / "short.vcx")), 0);
  EXPECT_NE(run("info " + q(dir / "long.vcx")), 0);
  EXPECT_NE(run("info " + q(dir / "tiny.vcx")), 0);
  const std::string cmd =
      "\"" + tool.string() + "\" info " + q(dir / "short.vcx") + " " + q(dir / "ok.vcx") + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe)) out += buf;
  pclose(pipe);
  EXPECT_NE(out.find("3 x 2"), std::string::npos) << out;
  EXPECT_NE(out.find("announces 6"), std::string::npos) << out;
  EXPECT_NE(out.find("holds 3"), std::string::npos) << out;
  EXPECT_NE(out.find("TRUNCATED"), std::string::npos) << out;
  EXPECT_NE(out.find("complete"), std::string::npos) << out;
}

struct BadInput {
  const char* name;
  std::vector<uint8_t> vcx;  // empty: the file is not created
  std::vector<uint8_t> pal;  // empty: the good palette is used
};

TEST_F(VcxToolTest, BadInputFailsWithAMessage) {
  const std::vector<BadInput> cases = {
      {"missing file", {}, {}},
      {"short header", {3, 0, 2}, {}},
      {"truncated pixels", vcxBytes(4, 4, {1, 2, 3}), {}},
      {"palette of 765 bytes", vcxBytes(1, 1, {1}), std::vector<uint8_t>(765, 1)},
      {"palette component above 63", vcxBytes(1, 1, {1}), std::vector<uint8_t>(768, 64)},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "in.vcx");
    if (!c.vcx.empty()) writeBytes(dir / "in.vcx", c.vcx);
    writeBytes(dir / "bad.pal", c.pal.empty() ? palette : c.pal);
    std::string err;
    EXPECT_NE(run("topng " + q(dir / "in.vcx") + " " + q(dir / "out.png") + " --palette " +
                      q(dir / "bad.pal"),
                  &err),
              0);
    EXPECT_FALSE(err.empty());
  }
  std::string err;
  EXPECT_NE(run("frompng " + q(dir / "nothing.png") + " " + q(dir / "o.vcx"), &err), 0);
  EXPECT_FALSE(err.empty());
  EXPECT_NE(run("bogus"), 0);
}

// A PNG header larger than a VCX picture can be, or larger than its file could hold, is refused
// at once: nothing the size of the declared picture is allocated (under ASan an allocation of
// gigabytes would be a report, without it the bad_alloc an abort).
TEST_F(VcxToolTest, FrompngRefusesAHeaderNoPictureOrFileCanHold) {
  struct Case {
    uint32_t w, h;
    const char* message;
  };
  const Case cases[] = {
      {65535, 65535, "65535 x 65535 is larger than a VCX picture can be (32767 x 65535)"},
      {32768, 1, "32768 x 1 is larger than a VCX picture can be"},
      {1, 65536, "1 x 65536 is larger than a VCX picture can be"},
      {32767, 32767, "its header announces 32767 x 32767 pixels, more than its 65 bytes can hold"},
      {320, 65535, "its header announces 320 x 65535 pixels, more than its 65 bytes can hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    writeBytes(dir / "big.png", pngDeclaring(c.w, c.h));
    std::string err;
    EXPECT_EQ(run("frompng " + q(dir / "big.png") + " " + q(dir / "out.vcx"), &err), 1 << 8);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "out.vcx"));
  }
  // A header within both limits is read as far as its data goes: a damaged file, not a refusal.
  writeBytes(dir / "small.png", pngDeclaring(4, 4));
  std::string err;
  EXPECT_EQ(run("frompng " + q(dir / "small.png") + " " + q(dir / "out.vcx"), &err), 1 << 8);
  EXPECT_NE(err.find("damaged PNG file"), std::string::npos) << err;
}

// Inputs that are not regular files are said so, with exit status 2, at once (a FIFO with no
// writer is never waited on).
TEST_F(VcxToolTest, AnInputThatIsNotAFileIsAMessageAndStatusTwo) {
  fs::create_directory(dir / "sub");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  writeBytes(dir / "a.vcx", vcxBytes(2, 1, {1, 2}));
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"info " + q(dir / "sub"), "cannot read " + (dir / "sub").string() + ": is a directory"},
      {"info " + q(dir / "fifo"),
       "cannot read " + (dir / "fifo").string() + ": is not a regular file"},
      {"topng " + q(dir / "a.vcx") + " " + q(dir / "a.png") + " --palette " + q(dir / "sub"),
       "cannot read " + (dir / "sub").string() + ": is a directory"},
      {"topng " + q(dir / "fifo") + " " + q(dir / "a.png"), "is not a regular file"},
      {"frompng " + q(dir / "sub") + " " + q(dir / "b.vcx"), "is a directory"},
      {"frompng " + q(dir / "fifo") + " " + q(dir / "b.vcx"), "is not a regular file"},
      {"sheet " + q(dir / "sub") + " " + q(dir / "s.png"), "No such file or directory"},
      {"info " + q(dir / "missing.vcx"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string err;
    EXPECT_EQ(run(c.args, &err), 2 << 8);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  EXPECT_FALSE(fs::exists(dir / "a.png"));
  EXPECT_FALSE(fs::exists(dir / "b.vcx"));
}

// Every output goes through the game's output writer: a device that refuses the bytes is an
// error (status 3), the node and a link to it stay, and no temporary file is left behind.
TEST_F(VcxToolTest, AnOutputThatCannotBeWrittenIsAnErrorAndChangesNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "a device node of the test's own needs root";
  // A node of the kind of /dev/full in the test's own directory.
  const fs::path full = dir / "full";
  ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)), 0);
  writeBytes(dir / "a.vcx", vcxBytes(3, 2, {1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(run("topng " + q(dir / "a.vcx") + " " + q(dir / "a.png")), 0);
  fs::create_symlink(full, dir / "link");
  const std::string outputs[] = {
      "topng " + q(dir / "a.vcx") + " " + q(full),
      "frompng " + q(dir / "a.png") + " " + q(full),
      "frompng " + q(dir / "a.png") + " " + q(dir / "link"),
      "info " + q(dir / "a.vcx") + " >" + q(full),
  };
  for (const std::string& args : outputs) {
    SCOPED_TRACE(args);
    const fs::path errFile = dir / "stderr.txt";
    const int status =
        std::system(("\"" + tool.string() + "\" " + args + " 2>" + q(errFile)).c_str());
    const std::vector<uint8_t> b = readBytes(errFile);
    const std::string err(b.begin(), b.end());
    EXPECT_EQ(status, 3 << 8) << err;
    EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_character_file(full));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
  }
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path() << " left behind";
}

}  // namespace
