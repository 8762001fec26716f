// The settings file and the command line: values read, bad lines reported and skipped, the
// command line over the file, the atomic save, and --help, --version and unknown options.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "shell/cli.h"
#include "shell/settings.h"
#include "support/game_run.h"

namespace zx {
namespace {

// Everything written to a stream, for the messages.
struct Capture {
  // The code under test writes its messages to a FILE*, so each Capture opens its own temporary
  // file, which the C library removes when it is closed.
  Capture() : file(std::tmpfile()) {}
  ~Capture() { std::fclose(file); }
  // Reads everything written so far from the start and leaves the position at the end of the file.
  // It can be called again after more output and then returns the old text and the new together.
  std::string text() {
    // C requires a flush or a reposition between writing and reading the same stream; the rewind
    // then makes the read begin at the first byte.
    std::fflush(file);
    std::rewind(file);
    std::string s;
    char buf[1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) s.append(buf, n);
    return s;
  }
  // Owned by this struct and closed with it, so a borrowed pointer is good only while the Capture
  // lives.
  std::FILE* file;
};

TEST(SettingsTest, ReadsEverySettingWithCommentsAndSpaces) {
  Settings s;
  Capture err;
  // The text mixes the accepted forms: a comment line, an empty line, leading blanks, '=' with and
  // without spaces, and a trailing comment before a carriage return. None of them may leave a
  // message or spoil a value.
  parseSettings(
      "# a comment\n\n  scale = 5\naspect=square\ninteger-scaling = yes  # trailing\r\n"
      "fullscreen = on\nfps = 60\nmouse-sensitivity = 1.5\nvolume = 0.5\naudio-buffer = 512\n"
      "progress = on\n",
      s, err.file);
  EXPECT_EQ(err.text(), "");
  EXPECT_TRUE(s.progress);
  EXPECT_EQ(s.scale, 5);
  EXPECT_FALSE(s.aspect43);
  EXPECT_TRUE(s.integerScaling);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.fps, 60u);
  EXPECT_DOUBLE_EQ(s.mouseSensitivity, 1.5);
  EXPECT_FLOAT_EQ(s.volume, 0.5f);
  EXPECT_EQ(s.audioBufferFrames, 512u);
}

TEST(SettingsTest, EachBadLineIsSkippedAndTheFirstFiveReported) {
  Settings s;
  Capture err;
  parseSettings(
      "scale = 99\nvolume = loud\nsize = 3\njust \x1b[2Jwords\nfps = 45\naspect = wide\n"
      "fullscreen = maybe\naudio-buffer = 10\nmouse-sensitivity = 0\n",
      s, err.file);
  EXPECT_EQ(err.text(),
            "zephraxon: settings.conf line 1: scale takes a whole number from 1 to 16\n"
            "zephraxon: settings.conf line 2: volume takes a number from 0 to 1\n"
            "zephraxon: settings.conf line 3: size is not a setting\n"
            "zephraxon: settings.conf line 4: expected 'key = value', not 'just \\x1B[2Jwords'\n"
            "zephraxon: settings.conf line 6: aspect takes 4:3 or square\n"
            "zephraxon: settings.conf: 3 more bad lines skipped\n");
  const Settings defaults;
  EXPECT_EQ(s.scale, defaults.scale);
  EXPECT_FLOAT_EQ(s.volume, defaults.volume);
  EXPECT_EQ(s.fps, 45u) << "the good lines still count";
}

TEST(SettingsTest, NotANumberAndInfinitiesAreBadNumbers) {
  // NaN compares false with every bound, so a check that only asks whether a value is too small or
  // too large would let it through. 1e999 is beyond the range of a double and reads as infinity.
  for (const char* value : {"nan", "NAN", "-nan", "inf", "-inf", "infinity", "1e999"}) {
    Settings s;
    // setSetting returns the complaint, and an empty string means the value was taken. Both keys
    // are tried on one Settings, whose two fields must then still hold their defaults.
    for (const char* key : {"mouse-sensitivity", "volume"})
      EXPECT_FALSE(setSetting(s, key, value).empty()) << key << " = " << value;
    EXPECT_DOUBLE_EQ(s.mouseSensitivity, Settings{}.mouseSensitivity);
    EXPECT_FLOAT_EQ(s.volume, Settings{}.volume);
  }
}

TEST(SettingsTest, BindingAndFilterLinesAddUpAndBadOnesAreReportedOnceAndSkipped) {
  Settings s;
  Capture err;
  parseSettings(
      "bind = J KP5\nbind = Left Ctrl Space\nbind = Jay KP1\nbind = J\nbind = F12 KP5\n"
      "bind = K Numpad5\nfilter = crt\nfilter = blurry\nfilter-screenshots = yes\n",
      s, err.file);
  EXPECT_EQ(err.text(),
            "zephraxon: settings.conf line 3: bind 'Jay' is not a host key\n"
            "zephraxon: settings.conf line 4: bind takes a host key and a PC key\n"
            "zephraxon: settings.conf line 5: bind F12 is kept by the window\n"
            "zephraxon: settings.conf line 6: bind 'Numpad5' is not a PC key\n"
            "zephraxon: settings.conf line 8: filter takes none, scanlines or crt\n");
  // An assertion that ends the test, because the next two lines index the bindings.
  ASSERT_EQ(s.bindings.size(), 2u);
  EXPECT_EQ(host::formatKeyBinding(s.bindings[0]), "J KP5");
  // A host key's name may contain a space: in "Left Ctrl Space" the last word is the PC key and
  // all before it the host key.
  EXPECT_EQ(host::formatKeyBinding(s.bindings[1]), "Left Ctrl Space");
  EXPECT_EQ(s.filter, host::ScreenFilter::Crt) << "the bad filter line changed nothing";
  EXPECT_TRUE(s.filterScreenshots);
}

TEST(SettingsTest, TheFilterStrengthIsAWholePercentAndAScaleLineIsThePlayersOwn) {
  Settings s;
  EXPECT_EQ(s.filterStrength, 100);
  EXPECT_FALSE(s.scaleChosen) << "the default may shrink to fit without a note";
  Capture err;
  parseSettings(
      "filter-strength = 40\nfilter-strength = 101\nfilter-strength = -1\n"
      "filter-strength = 50%\nscale = 3\n",
      s, err.file);
  const std::string bad = "filter-strength takes a whole number of percent from 0 to 100\n";
  EXPECT_EQ(err.text(), "zephraxon: settings.conf line 2: " + bad +
                            "zephraxon: settings.conf line 3: " + bad +
                            "zephraxon: settings.conf line 4: " + bad);
  EXPECT_EQ(s.filterStrength, 40);
  EXPECT_TRUE(s.scaleChosen) << "scale = 3 in the file is the player's, even at the default";
  // One CommandLine goes through both calls below: the first gives no scale and must leave
  // scaleChosen false, the second gives one and must set it.
  CommandLine cl;
  Capture out2, err2;
  // -1 means that the options were taken and the program should go on; 0 or more is the exit code
  // to end with.
  EXPECT_EQ(
      parseCommandLine({"--filter", "crt", "--filter-strength", "0"}, cl, out2.file, err2.file),
      -1);
  EXPECT_EQ(cl.window.filterStrength, 0);
  EXPECT_FALSE(cl.window.scaleChosen);
  EXPECT_EQ(parseCommandLine({"--scale", "2"}, cl, out2.file, err2.file), -1);
  EXPECT_TRUE(cl.window.scaleChosen);
}

// A temporary XDG_CONFIG_HOME for one test.
class ConfigHome : public testing::Test {
 protected:
  // Points the settings at a directory named after the running test, so that the tests of this
  // fixture neither share a file nor touch the user's own.
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Kept apart from the text, since a variable that is set but empty must be restored as such
    // and not removed.
    hadOld_ = old != nullptr;
    // Copied, because the string getenv returns may change or go away with the setenv below.
    if (old) old_ = old;
    dir_ = test::tempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  // The environment belongs to the whole process, so a value left behind would reach the tests
  // that run after this one.
  void TearDown() override {
    if (hadOld_) {
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }
  std::string file() const { return dir_ + "/zephraxon/settings.conf"; }
  // Creates the directory first. A test that does not call this starts with neither the directory
  // nor the file.
  void writeSettings(const std::string& text) const {
    std::filesystem::create_directories(dir_ + "/zephraxon");
    test::writeFile(file(), text);
  }
  // Returns -1 to go on or an exit code. The messages of every call in a test collect in the same
  // out and err.
  int configure(const std::vector<std::string>& args, CommandLine& cl) {
    return configureRun(args, cl, out.file, err.file);
  }
  std::string dir_;
  Capture out;
  Capture err;

 private:
  bool hadOld_ = false;
  std::string old_;
};

TEST_F(ConfigHome, TheFileIsFoundThroughXdgConfigHome) {
  // The other tests write to file() and expect configureRun to read it there, so they rest on
  // these two paths being equal.
  EXPECT_EQ(settingsPath(), file());
}

TEST_F(ConfigHome, TheCommandLineOverridesTheFile) {
  // scale, fps and progress are also given on the command line and must give way; volume and
  // fullscreen stand only in the file and must come through.
  writeSettings("scale = 5\nfps = 50\nvolume = 0.75\nfullscreen = yes\nprogress = on\n");
  CommandLine cl;
  ASSERT_EQ(configure({"--scale", "2", "--fps", "20", "--no-progress"}, cl), -1);
  EXPECT_FALSE(cl.window.progress);
  EXPECT_EQ(cl.window.scale, 2);
  EXPECT_EQ(cl.fps(), 20u);
  EXPECT_EQ(cl.window.fps, 20u);
  EXPECT_FLOAT_EQ(cl.window.volume, 0.75f);
  EXPECT_TRUE(cl.window.fullscreen);
  EXPECT_EQ(err.text(), "");
}

TEST_F(ConfigHome, AMissingOrDamagedFileNeverStopsTheGame) {
  CommandLine cl;
  ASSERT_EQ(configure({}, cl), -1) << "no file at all";
  EXPECT_EQ(err.text(), "");
  // The text has 22 characters; the length 23 takes in the literal's closing zero byte too, so the
  // file also ends in a zero.
  writeSettings(std::string("scale = \x01\x02\nfps\n\xff\xfe = 3\n", 23));
  CommandLine damaged;
  ASSERT_EQ(configure({}, damaged), -1);
  EXPECT_EQ(damaged.window.scale, Settings{}.scale);
  // err was still empty after the first call, so this message comes from the damaged file.
  EXPECT_NE(err.text().find("settings.conf line 1:"), std::string::npos) << err.text();
}

TEST_F(ConfigHome, HeadlessRunsDoNotReadTheFile) {
  writeSettings("fps = 60\n");
  CommandLine cl;
  ASSERT_EQ(configure({"--headless"}, cl), -1);
  // Had the file been read, this would be 60.
  EXPECT_EQ(cl.fps(), 30u) << "a headless run is the same on every machine";
}

TEST_F(ConfigHome, SaveSettingsWritesTheEffectiveSettingsAtomically) {
  writeSettings("volume = 0.5\n# old\n");
  CommandLine cl;
  // 0 and not -1: saving ends the program, and no game follows.
  ASSERT_EQ(configure({"--scale", "4", "--square-pixels", "--save-settings"}, cl), 0);
  EXPECT_EQ(out.text(), "Settings saved in " + file() + "\n");
  // Read into fresh Settings, so the values checked below can come only from the saved file or
  // from the defaults.
  Settings saved;
  Capture problems;
  loadSettings(file(), saved, problems.file);
  EXPECT_EQ(problems.text(), "") << "the saved file reads back cleanly";
  EXPECT_EQ(saved.scale, 4);
  EXPECT_FALSE(saved.aspect43);
  EXPECT_FLOAT_EQ(saved.volume, 0.5f) << "kept from the file";
  // The directory should hold settings.conf alone; a temporary file left by the save would make
  // the count two.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_ + "/zephraxon"))
    ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file left beside it";
}

TEST_F(ConfigHome, BindingsAndTheFilterAreSavedAndReadBack) {
  writeSettings("bind = J KP5\nbind = Keypad 0 Space\n");
  CommandLine cl;
  ASSERT_EQ(configure({"--filter", "scanlines", "--filter-strength", "60", "--progress",
                       "--save-settings"},
                      cl),
            0);
  Settings saved;
  Capture problems;
  loadSettings(file(), saved, problems.file);
  EXPECT_EQ(problems.text(), "");
  EXPECT_EQ(saved.filter, host::ScreenFilter::Scanlines);
  EXPECT_EQ(saved.filterStrength, 60);
  EXPECT_TRUE(saved.progress);
  // The leading newline makes the match start a line, so a commented "# progress = on" would not
  // pass.
  EXPECT_NE(test::readFile(file()).find("\nprogress = on\n"), std::string::npos);
  EXPECT_FALSE(saved.scaleChosen) << "no scale given: the default's quiet fit stays";
  // The scale is written as a comment: it shows the default but reads back as not chosen.
  EXPECT_NE(test::readFile(file()).find("# scale = 3\n"), std::string::npos);
  ASSERT_EQ(saved.bindings.size(), 2u);
  EXPECT_EQ(host::formatKeyBinding(saved.bindings[1]), "Keypad 0 Space");
  // Only two bindings were read back above, so this default stands in the file as text and not as
  // an active bind line.
  EXPECT_NE(test::readFile(file()).find("Z KP1"), std::string::npos) << "the defaults, named";
  CommandLine bad;
  // Captures of its own, since the fixture's out already holds the message of the save.
  Capture out2, err2;
  EXPECT_EQ(parseCommandLine({"--filter", "soft"}, bad, out2.file, err2.file), 2);
  EXPECT_EQ(err2.text(),
            "zephraxon: --filter takes none, scanlines or crt\nTry 'zephraxon --help'.\n");
}

TEST_F(ConfigHome, SaveSettingsFailsWithAMessageWhenItCannotWrite) {
  // A plain file under the directory's name makes the save fail even for a user whom file
  // permissions do not stop.
  test::writeFile(dir_ + "/zephraxon", "a file where the directory should be");
  CommandLine cl;
  EXPECT_EQ(configure({"--save-settings"}, cl), 1);
  EXPECT_NE(err.text().find("zephraxon: settings not saved: "), std::string::npos);
}

TEST(CommandLineTest, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "--version"}) {
    Capture out, err;
    CommandLine cl;
    EXPECT_EQ(parseCommandLine({option}, cl, out.file, err.file), 0) << option;
    EXPECT_EQ(err.text(), "") << option;
    EXPECT_FALSE(out.text().empty()) << option;
  }
  Capture out, err;
  CommandLine cl;
  parseCommandLine({"--help"}, cl, out.file, err.file);
  for (const char* option : {"--record FILE", "--save-settings", "--headless", "--script FILE"})
    EXPECT_NE(out.text().find(option), std::string::npos) << option;
}

TEST(CommandLineTest, BadOptionsSayWhatIsWrongAndExitWith2) {
  // The options fail in different ways: an unknown name, a missing argument, an argument of the
  // wrong kind, and a known option without the one it depends on.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frobnicate"}, "zephraxon: unknown option '--frobnicate'\n"},
      {{"--record"}, "zephraxon: --record needs a file\n"},
      {{"--fps", "fast"}, "zephraxon: --fps takes a whole number from 0 to 1000\n"},
      {{"--scale"}, "zephraxon: --scale needs a value\n"},
      {{"--script", "x"}, "zephraxon: --script needs --headless\n"},
  };
  for (const auto& [args, message] : cases) {
    Capture out, err;
    CommandLine cl;
    EXPECT_EQ(parseCommandLine(args, cl, out.file, err.file), 2) << args[0];
    EXPECT_EQ(err.text(), message + "Try 'zephraxon --help'.\n");
    EXPECT_EQ(out.text(), "");
  }
}

TEST(CommandLineTest, RecordWorksWithAWindowAndHeadless) {
  for (bool headless : {false, true}) {
    Capture out, err;
    CommandLine cl;
    std::vector<std::string> args = {"--record", "flight.txt"};
    // --record must be taken in both rounds, unlike --script, which is refused without --headless.
    if (headless) args.push_back("--headless");
    EXPECT_EQ(parseCommandLine(args, cl, out.file, err.file), -1);
    EXPECT_EQ(cl.recordPath, "flight.txt");
  }
}

}  // namespace
}  // namespace zx
