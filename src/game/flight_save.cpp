/*
 * Turns a FlightState into the text of a save and back. One list of fields, walk, serves both
 * ways: with a Writer it gathers bytes, with a Reader it fills the fields from them, so the two
 * directions keep the same order. flightSaveText puts those bytes as hex lines between four header
 * lines and a closing checksum. readFlightSave tests that wrapping before it decodes, and replaces
 * the caller's state only when everything has passed. The data check both take ties a save to the
 * game files; dataFilesCheck computes such a value.
 */
#include "game/flight_save.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "game/data_files.h"
#include "platform/dos_names.h"
#include "platform/text_lines.h"

namespace zx {

namespace {

constexpr const char* kFormatLine = "zephraxon quick save 1";
constexpr size_t kBytesPerLine = 1024;
// More lines than a save of this program has: a bigger file is not one.
constexpr size_t kMaxLines = 400;
// 400 x 1,024 = 409,600 bytes, the highest byte count a file may declare.
constexpr size_t kMaxBytes = kMaxLines * kBytesPerLine;

// Takes the running hash and returns it, so pieces hashed one after another give the same value as
// the pieces joined. The unsigned multiplication wraps modulo 2^64.
uint64_t fnv1a(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}
constexpr uint64_t kFnvStart = 14695981039346656037ull;

// Sixteen zero-padded digits and the terminator fill the 17 chars: 255 gives 00000000000000ff. The
// width must stay fixed, as readFlightSave compares whole lines as strings.
std::string hex64(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Many fields are stored as raw memory, so the size of FlightState stands beside the version: a
// build where it differs refuses the file.
std::string layout(const std::string& programVersion) {
  return programVersion + " " + std::to_string(sizeof(FlightState));
}

// The flight's bytes, written or read by the same walk over its fields.
class Writer {
 public:
  template <typename T>
  void raw(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  void str(const std::string& s) {
    raw(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  void key(const platform::PcKey*& k) { str(std::string(k ? k->name : "")); }
  // Only the name is stored; Reader fetches the whole key again through findPcKey.
  void key(platform::PcKey& k) { str(std::string(k.name)); }
  template <typename C>
  void each(C& items) {
    raw(static_cast<uint32_t>(items.size()));
    for (auto& item : items) one(item);
  }
  std::vector<uint8_t> bytes;

 private:
  void one(uint8_t& b) { raw(b); }
  void one(const platform::PcKey*& k) { key(k); }
  void one(platform::PcKey& k) { key(k); }
};

class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  template <typename T>
  void raw(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!take(sizeof(T))) return;
    // take has already moved at_ past the value, hence the step back.
    std::memcpy(&v, p_ + at_ - sizeof(T), sizeof(T));
  }
  void str(std::string& s) {
    uint32_t n = 0;
    raw(n);
    // A length over 4,096, or beyond the bytes left, fails the read and leaves s as it was.
    if (n > 4096 || !take(n)) {
      ok = false;
      return;
    }
    s.assign(reinterpret_cast<const char*>(p_ + at_ - n), n);
  }
  void key(const platform::PcKey*& k) {
    std::string name;
    str(name);
    k = platform::findPcKey(name);
    if (!k) ok = false;
  }
  void key(platform::PcKey& k) {
    const platform::PcKey* found = nullptr;
    key(found);
    if (found) k = *found;
  }
  template <typename C>
  void each(C& items) {
    uint32_t n = 0;
    raw(n);
    // Tested before the resize, so a damaged count cannot ask for a huge list.
    if (n > 256) {
      ok = false;
      return;
    }
    items.clear();
    items.resize(n);
    for (auto& item : items) one(item);
  }
  // Leftover bytes count as failure too: 90 read out of 100 means that fields and file disagree.
  bool done() const { return ok && at_ == n_; }
  bool ok = true;

 private:
  void one(uint8_t& b) { raw(b); }
  void one(const platform::PcKey*& k) { key(k); }
  void one(platform::PcKey& k) { key(k); }
  bool take(size_t n) {
    // at_ never exceeds n_, so the subtraction cannot wrap, whereas at_ + n could. Once ok is
    // false every later take fails as well, which lets walk run on without checks until done gives
    // the verdict.
    if (!ok || n > n_ - at_) {
      ok = false;
      return false;
    }
    at_ += n;
    return true;
  }
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
};

// The order here is the file's layout. Nothing in the bytes names a field, so adding, removing or
// moving a line changes the meaning of what follows. A field left out is neither saved nor
// restored.
template <typename Io>
void walk(Io& io, FlightState& s) {
  platform::MachineState& m = s.machine;
  io.raw(m.video);
  io.raw(m.dac);
  io.raw(m.graph);
  io.raw(m.text);
  io.each(m.keyboard.buffer);
  io.each(m.keyboard.missedReleases);
  io.raw(m.keyboard.leftShift);
  io.raw(m.keyboard.rightShift);
  io.raw(m.keyboard.capsLock);
  io.each(m.keyboard.delivered);
  io.raw(m.mouse);
  io.raw(m.speakerDivisor);
  io.raw(m.speakerOn);
  io.raw(m.ioResult);
  io.raw(m.randSeed);
  io.raw(m.hitBoxes);
  io.raw(m.flightProgress);
  io.raw(m.framesPresented);
  io.raw(m.waitDepth);
  io.raw(m.waitsBegun);
  io.raw(m.pointerCaptured);
  io.raw(m.pumps);
  io.raw(m.lastPump);

  io.raw(s.game.heliLost);
  io.raw(s.game.soundOn);
  io.raw(s.game.quitRequested);
  io.str(s.game.lossMessage);
  io.raw(s.game.mouseX);
  io.raw(s.game.mouseY);
  io.raw(s.game.zoneTargets);
  io.raw(s.game.gamePalette);
  io.raw(s.game.fadeTable);
  io.raw(s.game.mousePresent);
  io.raw(s.keys);
  io.raw(s.keyboardInstalled);
  io.raw(s.timer);

  // A slot is saved as its file's name, flags and position with the two header words, not the
  // file's contents.
  for (FlightState::Slot* slot : {&s.terrain, &s.heliFrame, &s.sprite, &s.blast}) {
    io.str(slot->file.name);
    io.raw(slot->file.open);
    io.raw(slot->file.text);
    io.raw(slot->file.position);
    io.raw(slot->width);
    io.raw(slot->height);
  }
  io.raw(s.sortie.rowBuffer);
  io.raw(s.sortie.terrainReadCount);
  io.raw(s.sortie.readCount);
  io.raw(s.sortie.scrollRow);
  io.raw(s.sortie.scrollSpeed);
  io.raw(s.sortie.frameNumber);
  io.raw(s.sortie.frameCounter);
  io.raw(s.sortie.helicopter);
  io.raw(s.sortie.weapons);
  io.raw(s.sortie.enemy);
  io.raw(s.sortie.launcher);
  io.raw(s.sortie.targets);
  io.raw(s.sortie.lostTo);
  io.raw(s.sortie.tally);
  io.raw(s.sortie.artilleryLive);
  io.raw(s.sortie.flakStep);
  io.raw(s.sortie.blastSequence);
  io.raw(s.sortie.crashStep);
  io.raw(s.sortie.crashScale);
  io.raw(s.sortie.hitBoxes);
}

// Lower case only, as flightSaveText writes it; an upper-case letter gives -1 and so a damaged
// file.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

uint64_t dataFilesCheck(const std::string& dir) {
  // The game's own files only, found as the game finds them (as named, else in any case): other
  // files of the directory (a trace being written there, a player's notes) are not the data.
  uint64_t h = kFnvStart;
  std::vector<char> buffer(64 * 1024);
  for (const std::string_view name : kGameDataFiles) {
    h = fnv1a(h, name.data(), name.size());
    h = fnv1a(h, "", 1);
    std::string path = (dir.empty() ? std::string(".") : dir) + "/" + std::string(name);
    platform::RegularInput in = platform::openRegularInput(path);
    // Only a name that does not exist is sought in another case; other errors go straight to the
    // unreadable branch.
    if (!in.file && in.error == ENOENT) {
      if (const auto found = platform::findIgnoringAsciiCase(path)) {
        path = *found;
        in = platform::openRegularInput(path);
      }
    }
    if (!in.file) {
      h = fnv1a(h, "-", 1);  // not there, or not a file the game can read
      continue;
    }
    for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), in.file)) > 0;)
      h = fnv1a(h, buffer.data(), got);
    std::fclose(in.file);
  }
  return h;
}

std::string flightSaveText(const FlightState& flight, const std::string& programVersion,
                           uint64_t dataCheck) {
  Writer w;
  // The cast is needed because walk takes a mutable state for Reader's sake; Writer only reads
  // from it.
  walk(w, const_cast<FlightState&>(flight));
  std::string text = std::string(kFormatLine) + "\n";
  text += "program " + layout(programVersion) + "\n";
  text += "data " + hex64(dataCheck) + "\n";
  text += "bytes " + std::to_string(w.bytes.size()) + "\n";
  static constexpr char kHex[] = "0123456789abcdef";
  // 2,500 bytes make lines of 1,024, 1,024 and 452 bytes, each byte as two digits.
  for (size_t at = 0; at < w.bytes.size(); at += kBytesPerLine) {
    const size_t end = std::min(w.bytes.size(), at + kBytesPerLine);
    for (size_t i = at; i < end; ++i) {
      text.push_back(kHex[w.bytes[i] >> 4]);
      text.push_back(kHex[w.bytes[i] & 15u]);
    }
    text.push_back('\n');
  }
  text += "check " + hex64(fnv1a(kFnvStart, text.data(), text.size())) + "\n";
  return text;
}

// Fills `out` only on Loaded; `reason` is set for every other outcome except Missing.
FlightSaveRead readFlightSave(const std::string& path, const std::string& programVersion,
                              uint64_t dataCheck, FlightState& out, std::string& reason) {
  std::vector<std::string> lines;
  bool tooLong = false;
  const platform::TextFileRead read =
      platform::forEachFileLine(path, [&](size_t, std::string_view line) {
        // Room for 406 lines; a 407th stops the reading. The largest save has 405: four headers,
        // 400 lines of bytes and the check.
        if (lines.size() >= kMaxLines + 6) {
          tooLong = true;
          return false;
        }
        lines.emplace_back(line);
        return true;
      });
  using Status = platform::TextFileRead::Status;
  if (read.status == Status::Missing) return FlightSaveRead::Missing;
  if (read.status == Status::Failed) {
    reason = read.reason;
    return FlightSaveRead::Unreadable;
  }
  const auto damaged = [&reason] {
    reason = "it is damaged";
    return FlightSaveRead::Damaged;
  };
  if (tooLong || lines.size() < 5 || lines[0] != kFormatLine) return damaged();
  // Another version may lay its file out otherwise: told before anything else is read.
  if (lines[1] != "program " + layout(programVersion)) {
    reason = "it was made by another version (" + platform::excerpt(lines[1]) + ")";
    return FlightSaveRead::OtherVersion;
  }
  // The check covers every line before it, each with its line end.
  std::string covered;
  for (size_t n = 0; n + 1 < lines.size(); ++n) covered += lines[n] + "\n";
  if (lines.back() != "check " + hex64(fnv1a(kFnvStart, covered.data(), covered.size())))
    return damaged();
  // Compared after the checksum, so an altered data line is reported as damage and not as other
  // data files.
  if (lines[2] != "data " + hex64(dataCheck)) {
    reason = "it was made with other data files";
    return FlightSaveRead::OtherData;
  }
  size_t count = 0;
  if (!lines[3].starts_with("bytes ")) return damaged();
  try {
    // stoul throws on text without a number and on one too large; both mean damage.
    count = std::stoul(lines[3].substr(6));
  } catch (...) {
    return damaged();
  }
  // Must come before the reserve, which would otherwise allocate whatever the file declares.
  if (count > kMaxBytes) return damaged();
  std::vector<uint8_t> bytes;
  bytes.reserve(count);
  for (size_t n = 4; n + 1 < lines.size(); ++n) {
    const std::string& l = lines[n];
    if (l.size() % 2 != 0) return damaged();
    for (size_t i = 0; i < l.size(); i += 2) {
      const int hi = hexDigit(l[i]), lo = hexDigit(l[i + 1]);
      if (hi < 0 || lo < 0) return damaged();
      // "a7" gives 10 * 16 + 7 = 167.
      bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
  }
  if (bytes.size() != count) return damaged();
  // Decoding goes into a copy, so a failure midway leaves `out` alone, and fields that walk does
  // not visit keep the caller's values.
  FlightState flight = out;
  Reader r(bytes.data(), bytes.size());
  walk(r, flight);
  if (!r.done()) return damaged();
  out = std::move(flight);
  return FlightSaveRead::Loaded;
}

}  // namespace zx
