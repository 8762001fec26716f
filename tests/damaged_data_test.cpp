// The game on its generated data with one file damaged per case: every stop, fatal error and
// played-on damage ends the way the program promises, with no crash, hang or overrun (this test
// runs under AddressSanitizer and UndefinedBehaviorSanitizer in CI).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/game_run.h"
#include "support/mini_data.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// A tour of the whole game: the title picture, the gun, a missile, a bomb, rockets, the in-game
// help, then a long flight with seeded random steering, heights, weapons and losses. The first 30
// waits for a key are answered P (on the menu: play on), the later ones Q (quit; any key for the
// read-me). At the end Esc is tapped until a menu gets its Q.
std::string tourScript() {
  std::string s;
  for (int k = 0; k < 30; ++k) s += "on-wait key P\n";
  for (int k = 0; k < 5; ++k) s += "on-wait key Q\n";
  s += "frame 50\npointer 160 150\nbuttons both\nframe 70\nbuttons none\npress KP1\nframe 71\n"
       "release KP1\nframe 90\npress Space\nframe 91\nrelease Space\nframe 110\npress Enter\n"
       "frame 111\nrelease Enter\nframe 130\npress KP5\nframe 131\nrelease KP5\n";
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  static constexpr const char* kButtons[] = {"none", "none", "left", "right", "both"};
  static constexpr const char* kWeapons[] = {"KP1", "Space", "Enter"};
  uint32_t f = 140;
  while (f < 4000) {
    s += "frame " + std::to_string(f) + "\npointer " + std::to_string(next(320)) + " " +
         std::to_string(next(200)) + "\nbuttons " + kButtons[next(5)] + "\n";
    if (next(10) < 3) {
      const char* k = kWeapons[next(3)];
      s += std::string("press ") + k + "\nframe " + std::to_string(f + 1) + "\nrelease " + k + "\n";
    }
    f += 5 + next(36);
  }
  for (int k = 0; k < 40; ++k, f += 4)
    s += "frame " + std::to_string(f) + "\npress Escape\nframe " + std::to_string(f + 1) +
         "\nrelease Escape\n";
  s += "close\n";
  return s;
}

std::string header(uint16_t w, uint16_t h) {
  return {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8), static_cast<char>(h & 0xFF),
          static_cast<char>(h >> 8)};
}
std::string pixels(size_t n) {
  std::string p(n, '\0');
  for (size_t k = 0; k < n; ++k) p[k] = static_cast<char>(1 + k % 200);
  return p;
}
std::string paletteBytes(size_t n) {
  std::string p(n, '\0');
  for (size_t k = 0; k < n; ++k) p[k] = static_cast<char>(k % 64);
  return p;
}
std::string zoneRecord(uint16_t l, uint16_t t, uint16_t r, uint16_t b) {
  return header(l, t) + header(r, b) + std::string(2, '\0');
}

enum class Outcome {
  Stop,       // "Cannot find a file" after a key, exit 1
  Fatal100,   // "Runtime error 100 at ..." after the exit chain, exit 100
  WrongZone,  // "Wrong Zone File", exit 1
  ZoneOpen,   // "tt8.zon Wrong Zone file (*.ZON)", exit 1
  PlaysOn,    // the tour flies to its end and quits: exit 0, the read-me printed
  FliesOn,    // a scenario that ends with the window's close: exit 0 after all its frames
};

// Which flight a case runs: the tour, or one that reaches the pictures the tour does not.
enum class Flight {
  Tour,     // title, weapons, help, losses, Quit and the read-me
  Waves,    // losses one after another, so that every wave's craft flies (jet1, orb12 ...)
  Bombing,  // a bomb on a ground target, which then smokes
};

// Eight losses to the barrage, each answered with P: the waves run 1 to 8 and back to 1.
std::string wavesScript() {
  std::string s = "on-wait key Space\n";
  for (int n = 0; n < 12; ++n) s += "on-wait key P\n";
  return s + "frame 900\nclose\n";
}

std::string scriptOf(Flight f) {
  switch (f) {
    case Flight::Waves:
      return wavesScript();
    case Flight::Bombing:
      return readFile(std::string(ZX_TESTS_DIR) + "/replays/weapons_on_targets.script");
    case Flight::Tour:
      break;
  }
  return tourScript();
}

struct Case {
  std::string name;
  std::string file;
  std::string bytes;  // the damaged contents
  bool remove;
  Outcome outcome;
  // Checks of the program's globals at its end (the palette, the targets, the text screen).
  std::function<void(const Game&)> check;
  std::string console;  // the console text, when the case names it exactly
  Flight flight = Flight::Tour;

  Case(std::string n, std::string f, std::string b, bool rm = false, Outcome o = Outcome::PlaysOn,
       std::function<void(const Game&)> c = {}, std::string text = {})
      : name(std::move(n)),
        file(std::move(f)),
        bytes(std::move(b)),
        remove(rm),
        outcome(o),
        check(std::move(c)),
        console(std::move(text)) {}
  Case& in(Flight f) {
    flight = f;
    if (f != Flight::Tour && outcome == Outcome::PlaysOn) outcome = Outcome::FliesOn;
    return *this;
  }
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.name;
}

const std::vector<std::string>& fullScreenPictures() {
  static const std::vector<std::string> names = {"made.vcx", "title1.vcx", "HELP1.VCX"};
  return names;
}
bool isFullScreen(const std::string& name) {
  for (const auto& n : fullScreenPictures())
    if (n == name) return true;
  return false;
}

// Pictures the tour reaches; the craft of the later waves and the smoke over a destroyed target
// are reached by flights of their own ("smoke3.vcx" is never chosen by the game).
const std::vector<std::string>& tourPictures() {
  static const std::vector<std::string> names = [] {
    const std::vector<std::string> notReached = {"smoke1.vcx", "smoke2.vcx", "smoke3.vcx",
                                                 "jet1.vcx", "orb12.vcx"};
    std::vector<std::string> reached;
    for (const std::string& name : pictureFiles())
      if (std::find(notReached.begin(), notReached.end(), name) == notReached.end())
        reached.push_back(name);
    return reached;
  }();
  return names;
}

std::vector<Case> cases() {
  std::vector<Case> t;
  std::vector<std::pair<std::string, Flight>> pictures;
  for (const auto& f : tourPictures()) pictures.emplace_back(f, Flight::Tour);
  pictures.emplace_back("jet1.vcx", Flight::Waves);
  pictures.emplace_back("orb12.vcx", Flight::Waves);
  pictures.emplace_back("smoke1.vcx", Flight::Bombing);
  for (const auto& [f, flight] : pictures) {
    const bool full = isFullScreen(f);
    const size_t first = t.size();
    t.push_back({"missing_" + f, f, "", true, Outcome::Stop, {}, "Cannot find a file\n"});
    // DrawPicture reads its header with byte counts: an empty or cut header draws nothing. The
    // open routines of the file slots read it without: a cut header is a fatal read error.
    t.push_back({"empty_" + f, f, "", false, full ? Outcome::PlaysOn : Outcome::Fatal100});
    t.push_back(
        {"cutheader_" + f, f, "\x40\x01\x10", false, full ? Outcome::PlaysOn : Outcome::Fatal100});
    // The pixels end early: the reads stop at the end of the file and nothing is reported.
    t.push_back({"cutpixels_" + f, f, header(320, 200) + pixels(1000), false});
    t.push_back({"width0_" + f, f, header(0, 200) + pixels(64000), false});
    t.push_back({"height0_" + f, f, header(320, 0), false});
    // Read as signed 16-bit values, 0xFFFF is -1: nothing is drawn (the terrain's header height
    // is unsigned and is the case terrain_ffff below).
    if (f != "tt8.vcx") t.push_back({"ffff_" + f, f, header(0xFFFF, 0xFFFF) + pixels(4096), false});
    for (size_t k = first; k < t.size(); ++k) t[k].in(flight);
  }
  // Bands wider than the 16,386-byte band buffer at every step the game uses (steps 1 to 30).
  for (const char* f : {"cop1.vcx", "bul1.vcx", "clouds.vcx", "ob5.vcx", "orb12ex1.vcx",
                        "grnd2air.vcx", "orb6.vcx"})
    t.push_back({std::string("wideband_") + f, f, header(20000, 40) + pixels(20000 * 4), false});
  t.push_back({"bigband_step1", "orbc66.vcx", header(16387, 3) + pixels(16387 * 3), false});
  // Rows wider than DrawPicture's 400-byte row buffer.
  for (const auto& f : fullScreenPictures()) {
    t.push_back({"wide401_" + f, f, header(401, 200) + pixels(401 * 200), false});
    t.push_back({"wide32767_" + f, f, header(32767, 2) + pixels(32767 * 2), false});
  }
  // The terrain: its window bounds are 16-bit unsigned, so H - 320 and H - 450 wrap for a short
  // terrain; the game plays on over whatever rows there are.
  for (uint16_t rows : {319, 250, 199, 100, 1})
    t.push_back({"terrain_rows" + std::to_string(rows), "tt8.vcx",
                 header(320, rows) + pixels(320u * rows), false});
  t.push_back({"terrain_ffff", "tt8.vcx", header(320, 0xFFFF) + pixels(320 * 400), false});
  // The palette: only 6 to 768 bytes in steps of 3 are loaded; any other size leaves it black.
  for (size_t n : {size_t{0}, size_t{3}, size_t{6}, size_t{765}, size_t{767}, size_t{768},
                   size_t{769}, size_t{1} << 20}) {
    const bool loaded = n >= 6 && n <= 768 && n % 3 == 0;
    t.push_back({"palette_" + std::to_string(n), "tt5.pal", paletteBytes(n), false,
                 Outcome::PlaysOn, [n, loaded](const Game& g) {
                   for (size_t k = 0; k < 768; ++k) {
                     const uint8_t want = loaded && k < n ? static_cast<uint8_t>(k % 64) : 0;
                     ASSERT_EQ(g.gamePalette[k], want) << "byte " << k;
                   }
                 }});
  }
  t.push_back({"palette_missing", "tt5.pal", "", true, Outcome::PlaysOn, [](const Game& g) {
                 for (uint8_t v : g.gamePalette) ASSERT_EQ(v, 0);
               }});
  // The zone file.
  t.push_back({"zone_missing", "tt8.zon", "", true, Outcome::ZoneOpen});
  t.push_back({"zone_empty", "tt8.zon", "", false, Outcome::Fatal100});
  t.push_back({"zone_1", "tt8.zon", "D", false, Outcome::PlaysOn, [](const Game& g) {
                 for (int k = 1; k <= 20; ++k) ASSERT_EQ(g.zoneTargets[k].right, 0) << k;
               }});
  t.push_back({"zone_101", "tt8.zon", "D" + std::string(100, '\x11'), false, Outcome::PlaysOn,
               [](const Game& g) {
                 EXPECT_EQ(g.zoneTargets[10].spare, 0x1111);
                 EXPECT_EQ(g.zoneTargets[11].left, 0);
               }});
  t.push_back({"zone_201", "tt8.zon", "D" + std::string(200, '\x22'), false});
  t.push_back(
      {"zone_lowercase", "tt8.zon", "d" + std::string(200, '\0'), false, Outcome::WrongZone});
  t.push_back(
      {"zone_binary", "tt8.zon", "\xFF" + std::string(200, '\xFF'), false, Outcome::WrongZone});
  {
    std::string outside = "D";
    for (int k = 0; k < 20; ++k)
      outside += k % 2 ? zoneRecord(0xFFFF, 0xFFFF, 0, 0) : zoneRecord(400, 60000, 65535, 65535);
    t.push_back({"zone_outside", "tt8.zon", outside, false});
  }
  // The read-me, printed after Quit.
  t.push_back({"readme_missing", "read.me", "", true, Outcome::Stop, {}, "Cannot find a file\n"});
  t.push_back({"readme_empty", "read.me", "", false, Outcome::PlaysOn, {}, "\n"});
  t.push_back({"readme_long_line",
               "read.me",
               std::string(300, 'x') + "\r\nend\r\n",
               false,
               Outcome::PlaysOn,
               {},
               std::string(255, 'x') + "\nend\n"});
  t.push_back(
      {"readme_no_final_end", "read.me", "one\r\ntwo", false, Outcome::PlaysOn, {}, "one\ntwo\n"});
  t.push_back({"readme_eof_mark",
               "read.me",
               "one\r\ntw\x1ao\r\nthree\r\n",
               false,
               Outcome::PlaysOn,
               {},
               "one\ntw\n"});
  // Bytes above 127 are the console's own characters (code page 437): the text screen keeps the
  // bytes; the mirror shows the same characters in UTF-8 (e with acute, light shade, full block).
  t.push_back({"readme_high_bytes", "read.me", "caf\x82 \xB0\xDB\r\n", false, Outcome::PlaysOn,
               [](const Game& g) {
                 EXPECT_EQ(g.machine.text().cell(3, 0).ch, 0x82);
                 EXPECT_EQ(g.machine.text().cell(6, 0).ch, 0xDB);
               },
               "caf\xC3\xA9 \xE2\x96\x91\xE2\x96\x88\n"});
  // Control bytes of a data file never reach the terminal as such: ESC shows as its glyph.
  t.push_back({"readme_escape_byte", "read.me", "a\x1b[31mb\n", false, Outcome::PlaysOn, nullptr,
               "a\xE2\x86\x90[31mb\n"});
  return t;
}

class DamagedData : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedData, EndsAsPromised) {
  const Case& c = GetParam();
  const std::string dir = copyOfData("damaged_" + c.name);
  if (c.remove)
    fs::remove(fs::path(dir) / c.file);
  else
    writeFile(dir + "/" + c.file, c.bytes);
  RunOptions o;
  o.dataDir = dir;
  // The tour runs unpaced; the other flights need the clock to move, as their losses and hits
  // depend on the random numbers seeded from it.
  o.fps = c.flight == Flight::Tour ? 0 : 30;
  o.script = scriptOf(c.flight);
  o.inspect = c.check;
  const RunResult r = runGame(o);
  switch (c.outcome) {
    case Outcome::Stop:
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.console, "Cannot find a file\n");
      break;
    case Outcome::Fatal100:
      EXPECT_EQ(r.exitCode, 100);
      EXPECT_EQ(r.console.rfind("Runtime error 100 at ", 0), 0u) << r.console;
      break;
    case Outcome::WrongZone:
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.console, "Wrong Zone File");  // written without a line end
      break;
    case Outcome::ZoneOpen:
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.console, "tt8.zon Wrong Zone file (*.ZON)");
      break;
    case Outcome::PlaysOn:
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_FALSE(r.console.empty());  // the read-me was printed after Quit
      break;
    case Outcome::FliesOn:
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_GE(r.trace.size(), 590u);  // every frame up to its close
      break;
  }
  if (!c.console.empty()) {
    EXPECT_EQ(r.console, c.console);
  }
  if (c.outcome == Outcome::PlaysOn || c.outcome == Outcome::FliesOn) {
    EXPECT_GT(r.trace.size(), 100u);
  }
}

INSTANTIATE_TEST_SUITE_P(OneFileDamaged, DamagedData, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           std::string n = param.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// A data directory whose files cannot be read: the first picture is the missing-file stop.
TEST(DamagedData, UnreadableDataDirectoryStops) {
  const std::string dir = copyOfData("damaged_unreadable");
  for (const auto& e : fs::directory_iterator(dir)) chmod(e.path().c_str(), 0);
  if (access((dir + "/made.vcx").c_str(), R_OK) == 0) GTEST_SKIP() << "files stay readable as root";
  RunOptions o;
  o.dataDir = dir;
  o.fps = 0;
  o.script = tourScript();
  const RunResult r = runGame(o);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.console, "Cannot find a file\n");
}

}  // namespace
}  // namespace zx::test
