// The window draws the text screen again only when its cells changed: every kind of change must
// count (a character, a colour, a scroll), and nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/window/shown_text.h"
#include "platform/text_screen.h"

namespace zx::host {
namespace {

using platform::TextScreen;

TEST(ShownText, EveryChangeOfACellCountsAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(TextScreen&)> change;
    bool changed;
  } cases[] = {
      {"nothing", [](TextScreen&) {}, false},
      {"the cursor only", [](TextScreen& t) { t.newLine(); }, false},
      {"a character", [](TextScreen& t) { t.write("x"); }, true},
      {"the same character over itself", [](TextScreen& t) { t.write("\rA"); }, false},
      {"only the colour",
       [](TextScreen& t) {
         t.setColour(12);
         t.write("\rA");
       },
       true},
      {"the last cell",
       [](TextScreen& t) {
         for (int row = 0; row < platform::kTextRows - 1; ++row) t.newLine();
         t.write(std::string(platform::kTextColumns - 1, ' ') + "z");
       },
       true},
      {"a scroll",
       [](TextScreen& t) {
         for (int row = 0; row < platform::kTextRows; ++row) t.newLine();
       },
       true},
  };
  for (const Case& c : cases) {
    TextScreen text;
    text.write("A");  // in the first cell, in the default colour
    ShownText shown;
    EXPECT_TRUE(shown.changed(text)) << c.what << ": the first look shows";
    EXPECT_FALSE(shown.changed(text)) << c.what;
    c.change(text);
    EXPECT_EQ(shown.changed(text), c.changed) << c.what;
    EXPECT_FALSE(shown.changed(text)) << c.what << ": recorded";
    shown.forget();
    EXPECT_TRUE(shown.changed(text)) << c.what << ": forgotten";
  }
}

}  // namespace
}  // namespace zx::host
