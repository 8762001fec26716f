/*
 * Turns script text into a Script, and single events back into script lines. parseScript() and
 * loadScript() each set up one ScriptParser and pass it the lines in order; it splits a line into
 * words, handles the frame, position and time lines itself and gives the rest to parseEvent(). The
 * frame, position and group in force are kept in the parser from line to line, so what an event
 * line means depends on the lines before it. A bad line makes line() return false with its number
 * in the error, and what earlier lines added to the Script stays there.
 */
#include "host/script.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/gcc_restrict.h"
#include "platform/mouse_driver.h"
#include "platform/text_lines.h"

namespace zx::host {

namespace {
// The words are views into `line` and are valid only as long as its text. A '\r' separates too, so
// lines ending in CR LF parse like others; a blank line gives no words.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The whole word must be a decimal number that fits in 32 bits: "-5" is taken, "+5" and "12a" are
// not. `v` may be changed even on failure ("12a" leaves 12 in it).
bool number(std::string_view w, int32_t& v) {
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  return ec == std::errc{} && p == w.data() + w.size();
}

// Parses one event from its words; returns an empty string or what is wrong.
std::string parseEvent(const std::vector<std::string_view>& w, size_t at, ScriptEvent& e) {
  if (at >= w.size()) return "an event is missing";
  std::string_view verb = w[at];
  size_t argc = w.size() - at - 1;
  // Sets the kind before the key is looked up, so a failure leaves `e` half filled; line() stores
  // an event only when the returned text is empty.
  auto keyArg = [&](ScriptEvent::Kind kind) -> std::string {
    ZX_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
    if (argc != 1) return "'" + std::string(verb) + "' takes one key name";
    ZX_GCC12_RESTRICT_FALSE_POSITIVE_END
    e.kind = kind;
    e.key = platform::findPcKey(w[at + 1]);
    if (!e.key) return "unknown key '" + platform::excerpt(w[at + 1]) + "'";
    return {};
  };
  if (verb == "key") return keyArg(ScriptEvent::Kind::Key);
  if (verb == "press") return keyArg(ScriptEvent::Kind::Press);
  if (verb == "release") return keyArg(ScriptEvent::Kind::Release);
  if (verb == "pointer") {
    // The count is tested first, so the words after the verb are read only when they are there.
    if (argc != 2 || !number(w[at + 1], e.x) || !number(w[at + 2], e.y))
      return "'pointer' takes two whole numbers";
    // The driver's position will be (4X, 2Y) and must fit in 16 signed bits: X = 8191 gives 32764,
    // while 8192 would give 32768 and is refused.
    if (e.x < -32768 / 4 || e.x > 32767 / 4 || e.y < -32768 / 2 || e.y > 32767 / 2)
      return "pointer position out of range";
    e.kind = ScriptEvent::Kind::Pointer;
    return {};
  }
  if (verb == "mouse") {
    if (argc != 2 || !number(w[at + 1], e.x) || !number(w[at + 2], e.y))
      return "'mouse' takes two whole numbers";
    if (e.x < -32768 || e.x > 32767 || e.y < -32768 || e.y > 32767)
      return "mouse position out of range";
    e.kind = ScriptEvent::Kind::Mouse;
    return {};
  }
  if (verb == "buttons") {
    if (argc != 1) return "'buttons' takes none, left, right or both";
    std::string_view b = w[at + 1];
    e.kind = ScriptEvent::Kind::Buttons;
    if (b == "none")
      e.buttons = 0;
    else if (b == "left")
      e.buttons = platform::kLeftButton;
    else if (b == "right")
      e.buttons = platform::kRightButton;
    else if (b == "both")
      e.buttons = platform::kLeftButton | platform::kRightButton;
    else
      return "'buttons' takes none, left, right or both";
    return {};
  }
  if (verb == "close" || verb == "save" || verb == "load") {
    ZX_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
    if (argc != 0) return "'" + std::string(verb) + "' takes nothing";
    ZX_GCC12_RESTRICT_FALSE_POSITIVE_END
    e.kind = verb == "close"  ? ScriptEvent::Kind::Close
             : verb == "save" ? ScriptEvent::Kind::Save
                              : ScriptEvent::Kind::Load;
    return {};
  }
  if (verb == "rewind") {
    if (argc != 1 || !number(w[at + 1], e.x) || e.x < 1)
      return "'rewind' takes a number of frames from 1 up";
    e.kind = ScriptEvent::Kind::Rewind;
    return {};
  }
  return "unknown event '" + platform::excerpt(verb) + "'";
}

// The script's lines in order, one at a time.
class ScriptParser {
 public:
  explicit ScriptParser(Script& out) : out_(out) {}
  bool line(size_t lineNo, std::string_view line, std::string& error);

 private:
  Script& out_;
  // Events before the first `frame` line belong to frame 0.
  uint32_t frame_ = 0;
  // The position of the recorded events below, after an `at`, `wait` or `delay` line.
  bool positioned_ = false;
  // Left as it is when a `frame` line clears positioned_, so an event's position counts only where
  // its `positioned` is true.
  PumpPosition position_;
  // Raised by each `at`, `wait` or `delay` line, even one that repeats the step before, so two `at
  // 5` lines make two groups.
  uint32_t group_ = 0;
};
}  // namespace

// Uses the words parseEvent() reads, so the two must be changed together. A key event without a
// key is written with "?".
std::string scriptLine(const ScriptEvent& e) {
  auto name = [&e] { return e.key ? std::string(e.key->name) : std::string("?"); };
  switch (e.kind) {
    case ScriptEvent::Kind::Key:
      return "key " + name();
    case ScriptEvent::Kind::Press:
      return "press " + name();
    case ScriptEvent::Kind::Release:
      return "release " + name();
    case ScriptEvent::Kind::Pointer:
      return "pointer " + std::to_string(e.x) + " " + std::to_string(e.y);
    case ScriptEvent::Kind::Mouse:
      return "mouse " + std::to_string(e.x) + " " + std::to_string(e.y);
    case ScriptEvent::Kind::Buttons: {
      static constexpr const char* kNames[4] = {"none", "left", "right", "both"};
      // The names are ordered by the low two bits: 1 is left, 2 right and 3 both; the mask keeps
      // the index inside the table.
      return std::string("buttons ") + kNames[e.buttons & 3u];
    }
    case ScriptEvent::Kind::Close:
      return "close";
    case ScriptEvent::Kind::Rewind:
      return "rewind " + std::to_string(e.x);
    case ScriptEvent::Kind::Save:
      return "save";
    case ScriptEvent::Kind::Load:
      return "load";
  }
  return {};
}

bool ScriptParser::line(size_t lineNo, std::string_view line, std::string& error) {
  auto w = words(line);
  if (w.empty()) return true;
  std::string what;
  if (w[0] == "frame") {
    int32_t n = 0;
    if (w.size() != 2 || !number(w[1], n) || n < 0)
      what = "'frame' takes a whole number from 0 up";
    else if (static_cast<uint32_t>(n) < frame_)
      what = "frames must not go back";
    else
      frame_ = static_cast<uint32_t>(n);
    // Events after a `frame` line are placed by frame alone until the next position line.
    positioned_ = false;
  } else if (w[0] == "at" || w[0] == "wait" || w[0] == "delay") {
    int32_t n = 0;
    if (w.size() != 2 || !number(w[1], n) || n < 0) {
      ZX_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
      what = "'" + std::string(w[0]) + "' takes a step number from 0 up";
      ZX_GCC12_RESTRICT_FALSE_POSITIVE_END
    } else {
      positioned_ = true;
      // Takes the frame in force now, so the `frame` line must come first: `frame 12` and then
      // `wait 3` give frame 12, step 3, Wait.
      position_ = {frame_, static_cast<uint32_t>(n),
                   w[0] == "at"     ? PumpPhase::Step
                   : w[0] == "wait" ? PumpPhase::Wait
                                    : PumpPhase::Delay};
      ++group_;
    }
  } else if (w[0] == "time") {
    int32_t n = 0;
    if (w.size() != 2 || !number(w[1], n) || n < 0 || n >= 24 * 360000)
      what = "'time' takes hundredths of a second since midnight (0 to 8639999)";
    else
      out_.timesOfDay.push_back(static_cast<uint32_t>(n));
  } else if (w[0] == "on-wait") {
    // An answer gets no frame, position or group: only its order in the queue counts.
    ScriptEvent e;
    what = parseEvent(w, 1, e);
    if (what.empty()) out_.onWait.push_back(e);
  } else {
    ScriptEvent e;
    what = parseEvent(w, 0, e);
    // Stored before the frame is reset below, so a rewind keeps the frame it is due in: after
    // `frame 50` and `rewind 10` the event has frame 50, and a following `frame 40` is accepted.
    if (what.empty()) out_.timeline.push_back({frame_, e, positioned_, position_, group_});
    // The flight taken back counts its frames anew from where it went.
    if (what.empty() && (e.kind == ScriptEvent::Kind::Rewind || e.kind == ScriptEvent::Kind::Load))
      frame_ = 0;
  }
  if (!what.empty()) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  }
  return true;
}

// Adds to `out` without clearing it first.
bool parseScript(std::string_view text, Script& out, std::string& error) {
  ScriptParser parser(out);
  return platform::forEachCommentedLine(
      text, [&](size_t lineNo, std::string_view line) { return parser.line(lineNo, line, error); });
}

bool loadScript(const std::string& path, Script& out, std::string& error) {
  ScriptParser parser(out);
  const platform::TextFileRead read = platform::forEachFileLine(
      path, [&](size_t lineNo, std::string_view line) { return parser.line(lineNo, line, error); });
  using Status = platform::TextFileRead::Status;
  switch (read.status) {
    case Status::Read:
      return true;
    case Status::Missing:
      error = "cannot read the script " + path + ": " + std::strerror(ENOENT);
      return false;
    case Status::Stopped:
      // line() has already put "line N: ..." in `error`; the path goes in front of it.
      error = path + ": " + error;
      return false;
    case Status::Failed:
      error = "cannot read the script " + path + ": " + read.reason;
      return false;
  }
  return false;
}

}  // namespace zx::host
