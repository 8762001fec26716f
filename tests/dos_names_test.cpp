// File names as DOS finds them: a name not there as written opens the file whose name differs
// only in the case of ASCII letters.
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "support/game_run.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

TEST(DosNamesTest, FindsTheNameIgnoringAsciiCaseFirstInByteOrder) {
  const std::string dir = tempDir("dos_names_find");
  for (const char* name : {"b.vcx", "B.VCX", "b.Vcx", "\xc3\xa9.vcx", "sub/X.vcx"}) {
    fs::create_directories(fs::path(dir + "/" + name).parent_path());
    writeFile(dir + "/" + name, "x");
  }
  fs::create_directory(dir + "/folder.vcx");
  struct Case {
    const char* wanted;
    const char* found;  // nullptr: none
  };
  const Case cases[] = {
      {"B.vcx", "B.VCX"},                                  // three match: "B.VCX" sorts first
      {"sub/x.VCX", "sub/X.vcx"}, {"SUB/x.vcx", nullptr},  // the directory is taken as written
      {"FOLDER.VCX", nullptr},                             // a directory is no file
      {"\xc3\x89.vcx", nullptr},                           // only ASCII letters fold
      {"c.vcx", nullptr},         {"b.vc", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    const auto found = platform::findIgnoringAsciiCase(dir + "/" + c.wanted);
    if (c.found == nullptr) {
      EXPECT_FALSE(found.has_value()) << *found;
    } else {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, dir + "/" + c.found);
    }
  }
}

TEST(DosNamesTest, TheExactNameComesFirstAndAMissingFileStaysMissing) {
  const std::string dir = tempDir("dos_names_open");
  writeFile(dir + "/A.PAL", "upper");
  writeFile(dir + "/a.pal", "lower");
  writeFile(dir + "/Pic.Vcx", "mixed");
  platform::Files files;
  const struct {
    const char* name;
    uint16_t ioResult;
    const char* content;
  } cases[] = {{"a.pal", 0, "lower"},   {"A.PAL", 0, "upper"},   {"A.pal", 0, "upper"},
               {"PIC.VCX", 0, "mixed"}, {"pic.vcx", 0, "mixed"}, {"gone.vcx", 2, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::File f;
    files.openFile(f, dir + "/" + c.name);
    ASSERT_EQ(files.lastIoError(), c.ioResult);
    if (c.ioResult != 0) continue;
    std::string got(5, '\0');
    got.resize(files.readBlockCounted(f, got.data(), 5));
    EXPECT_EQ(got, c.content);
    files.closeFile(f);
  }
}

// The names kept per directory answer as a fresh look at the directory does, after each change
// to it, made at once or after the listing has aged.
TEST(DosNamesTest, KeptNamesFollowTheDirectory) {
  for (const bool aged : {true, false}) {
    SCOPED_TRACE(aged ? "changes after the listing aged" : "changes at once");
    const std::string dir = tempDir(aged ? "dos_names_kept_aged" : "dos_names_kept");
    writeFile(dir + "/PIC.VCX", "1");
    writeFile(dir + "/other.pal", "2");
    platform::CaseFoldedNames names;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as made", [] {}},
        {"a name that sorts first added", [&] { writeFile(dir + "/Pic.vcx", "3"); }},
        {"the first removed", [&] { fs::remove(dir + "/Pic.vcx"); }},
        {"renamed", [&] { fs::rename(dir + "/PIC.VCX", dir + "/pIC.vcx"); }},
        {"replaced by a directory",
         [&] {
           fs::remove(dir + "/pIC.vcx");
           fs::create_directory(dir + "/PIC.vcx");
         }},
        {"the directory removed, a file back", [&] {
           fs::remove(dir + "/PIC.vcx");
           writeFile(dir + "/pic.VCX", "4");
         }}};
    for (const auto& [what, change] : steps) {
      SCOPED_TRACE(what);
      if (aged) std::this_thread::sleep_for(std::chrono::milliseconds(120));
      change();
      for (const char* wanted : {"pic.vcx", "OTHER.PAL", "none.vcx"})
        EXPECT_EQ(names.find(dir + "/" + wanted),
                  platform::findIgnoringAsciiCase(dir + "/" + wanted));
    }
  }
}

// The whole game with its intro, help picture and zone file under other cases than it asks for:
// it plays as with the names as written.
TEST(DosNamesTest, TheGameFindsItsFilesWhateverTheirCase) {
  const std::string script =
      "on-wait key Space\n"
      "frame 60\npress Escape\nframe 61\nrelease Escape\nbuttons none\n"
      "on-wait key H\non-wait buttons left\n"
      "frame 80\nclose\n";
  const std::string shots = tempDir("dos_names_shots");
  RunOptions asWritten;
  asWritten.script = script;
  // The third wait: the help picture (after the title and the menu).
  asWritten.screenshots = {"wait:3:" + shots + "/written.png"};
  const RunResult expected = runGame(asWritten);
  ASSERT_EQ(expected.exitCode, 0) << expected.console;
  ASSERT_EQ(expected.trace.size(), 79u);

  RunOptions renamed = asWritten;
  renamed.dataDir = copyOfData("dos_names_data");
  for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
           {"made.vcx", "MADE.VCX"}, {"HELP1.VCX", "help1.vcx"}, {"tt8.zon", "TT8.ZON"}})
    fs::rename(renamed.dataDir + "/" + from, renamed.dataDir + "/" + to);
  renamed.screenshots = {"wait:3:" + shots + "/renamed.png"};
  const RunResult r = runGame(renamed);
  EXPECT_EQ(r.exitCode, 0) << r.console;
  EXPECT_EQ(r.console.find("Cannot find a file"), std::string::npos);
  EXPECT_EQ(r.trace, expected.trace);
  const std::string help = readFile(shots + "/renamed.png");
  EXPECT_FALSE(help.empty());
  EXPECT_EQ(help, readFile(shots + "/written.png"));
}

}  // namespace
}  // namespace zx::test
