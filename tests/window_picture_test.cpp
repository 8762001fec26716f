// What the window shows of the screen: presents between frames that would show the same picture
// again are left out, and the window's marks are drawn over a copy, never into video memory; the
// flight's progress goes in a bar where the window has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/window/window_picture.h"
#include "platform/machine.h"

namespace zx::host {
namespace {

// The detection callback that installUserDriver takes; it answers 0 without looking at any
// hardware.
int16_t detectVga() {
  return 0;
}

// The machine is constructed from the host, so the host must stay declared first: members are
// initialised in the order of their declaration.
struct Rig {
  HeadlessHost host{Script{}};
  platform::Machine machine{host, platform::MachineOptions{.consoleMirror = nullptr}};
  // Kept apart from construction because a test of the text screen uses the rig without calling
  // it. The driver number from installUserDriver is what initGraph then starts.
  void graphics() {
    int16_t driver = machine.graph().installUserDriver("VGA256", detectVga);
    int16_t mode = 0;
    machine.graph().initGraph(driver, mode, "");
    ASSERT_TRUE(machine.graph().inGraphicsMode());
  }
};

// The two flags of compose say whether this is a frame and whether the window changed; null means
// there is nothing new to present. The object remembers what it showed last, so each expectation
// depends on the calls before it and their order matters.
TEST(WindowPicture, LeavesOutBetweenFramesWhatWasShownAlready) {
  Rig rig;
  rig.graphics();
  WindowPicture shown;
  const WindowPicture::Marks none;
  ASSERT_NE(shown.compose(rig.machine, false, false, none), nullptr) << "the first picture";
  EXPECT_EQ(shown.compose(rig.machine, false, false, none), nullptr) << "the same again";
  EXPECT_NE(shown.compose(rig.machine, false, true, none), nullptr) << "the window changed";
  EXPECT_NE(shown.compose(rig.machine, true, false, none), nullptr) << "a frame: always";
  // Nothing changed here, yet the picture is given once more: a frame leaves no record to compare
  // with. This call makes one, so the next returns null.
  EXPECT_NE(shown.compose(rig.machine, false, false, none), nullptr) << "after a frame: unknown";
  EXPECT_EQ(shown.compose(rig.machine, false, false, none), nullptr);
  rig.machine.video().bytes[1234] = 7;
  EXPECT_NE(shown.compose(rig.machine, false, false, none), nullptr) << "a byte changed";
  // The index is written first, then red, green and blue in turn. Index 7 is the value just stored
  // in video memory, so the new colour belongs to a pixel on the screen.
  rig.machine.dac().writeIndex(7);  // through the DAC's ports: a red of its own
  for (uint8_t c : {63, 0, 0}) rig.machine.dac().writeData(c);
  EXPECT_NE(shown.compose(rig.machine, false, false, none), nullptr) << "a colour changed";
  EXPECT_EQ(shown.compose(rig.machine, false, false, none), nullptr);

  // The text screen: its cells decide.
  rig.machine.graph().closeGraph();
  // Leaving graphics mode is noticed without either flag set, and the picture is now 640 wide.
  const ScreenPicture* text = shown.compose(rig.machine, false, false, none);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->w, 640);
  EXPECT_FALSE(shown.graphics());
  EXPECT_EQ(shown.compose(rig.machine, false, false, none), nullptr);
  rig.machine.writeLine("Cannot find a file");
  EXPECT_NE(shown.compose(rig.machine, false, false, none), nullptr);
}

TEST(WindowPicture, MarksAreDrawnOverACopyAndTheProgressGoesInABar) {
  Rig rig;
  rig.graphics();
  platform::FlightProgress p;
  p.valid = true;
  p.targetsDestroyed = 7;
  rig.machine.setFlightProgress(p);
  // Taken before any mark is drawn, to be compared with video memory after compose.
  const std::vector<uint8_t> video(rig.machine.video().bytes.begin(),
                                   rig.machine.video().bytes.end());
  WindowPicture shown;
  WindowPicture::Marks marks;
  marks.progress = true;
  marks.note = "flight saved";
  // 960 x 720 is exactly 4:3, so the picture fills it and the progress has to go over the picture.
  marks.windowW = 960;  // the default window: no bar
  marks.windowH = 720;
  const ScreenPicture* over = shown.compose(rig.machine, true, false, marks);
  ASSERT_NE(over, nullptr);
  ASSERT_NE(over->rgb, nullptr) << "a copy with the marks";
  EXPECT_EQ(shown.inBars(), nullptr);
  // 64,000 is 320 x 200, the whole copy; white pixels in it are the text of the marks.
  EXPECT_NE(std::count(over->rgb, over->rgb + 64000, 0xFFFFFFu), 0) << "the text over it";
  EXPECT_TRUE(std::equal(video.begin(), video.end(), rig.machine.video().bytes.begin()))
      << "video memory as the game left it";

  marks.note = "";
  // At 1080 rows a 4:3 picture is 1440 wide, which leaves 480 columns, 240 on each side. With the
  // note emptied and the progress in the bar, nothing is left to draw over the picture, so it
  // comes as indices and not as an RGB copy.
  marks.windowW = 1920;  // fullscreen on a wide screen: the left bar
  marks.windowH = 1080;
  const ScreenPicture* beside = shown.compose(rig.machine, true, false, marks);
  ASSERT_NE(beside, nullptr);
  EXPECT_NE(beside->indices, nullptr) << "the picture itself: no mark over it";
  ASSERT_NE(shown.inBars(), nullptr);
  // The right edge of the progress must stay short of column 240, where the picture begins.
  EXPECT_LT(shown.inBars()->at.x + shown.inBars()->at.w, 240);

  // The window is still wide, so only the switch can empty the bar; what the last call put there
  // must not linger.
  marks.progress = false;
  ASSERT_NE(shown.compose(rig.machine, true, false, marks), nullptr);
  EXPECT_EQ(shown.inBars(), nullptr) << "switched off: nothing in the bar";
}

TEST(WindowPicture, ANoteOverTheTextScreenKeepsTheTextAboveItsBand) {
  Rig rig;
  rig.machine.writeLine("Cannot find a file");
  WindowPicture shown;
  const ScreenPicture* plain = shown.compose(rig.machine, true, false, WindowPicture::Marks{});
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(plain->rgb, nullptr);
  // The pointer and the pixels are both kept before the second compose, so that the checks below
  // do not rely on what the first ScreenPicture holds by then.
  const uint32_t* const shownText = plain->rgb;
  const std::vector<uint32_t> text(shownText, shownText + 640 * 400);
  WindowPicture::Marks marks;
  marks.note = "flight saved";
  const ScreenPicture* over = shown.compose(rig.machine, true, false, marks);
  ASSERT_NE(over, nullptr);
  ASSERT_NE(over->rgb, nullptr);
  EXPECT_NE(over->rgb, shownText) << "a copy";
  EXPECT_TRUE(std::equal(text.begin(), text.end(), shownText)) << "the text itself unmarked";
  // The band of one line is (10 + 2 * 3) * 2 rows high at the bottom.
  const size_t above = 640 * (400 - 32);
  // 640 x 368 pixels must match the unmarked text. As the whole pictures differ, the difference
  // lies in the bottom 32 rows.
  EXPECT_TRUE(std::equal(text.begin(), text.begin() + static_cast<ptrdiff_t>(above), over->rgb));
  EXPECT_FALSE(std::equal(text.begin(), text.end(), over->rgb)) << "the note drawn";
  // Guards the comparisons above: on an entirely black text screen, they would not show that any
  // text was kept.
  EXPECT_NE(std::count(text.begin(), text.end(), 0u), static_cast<ptrdiff_t>(text.size()))
      << "the text screen shows the line";
}

}  // namespace
}  // namespace zx::host
