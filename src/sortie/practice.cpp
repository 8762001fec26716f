/*
 * Keeps the latest stretch of the flight so that it can be rewound, saved and loaded. The history
 * is a queue of segments, each a snapshot and the host's answers since; going back restores a
 * snapshot and runs the frames again on those answers. The newest segment is the one the machine
 * logs into, and keptFrames_ is the sum of the frames in the queue. frameBoundary adds each
 * finished frame before it acts on any request.
 */
#include "sortie/practice.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

#include "game/flight_save.h"
#include "platform/output_file.h"
#include "sortie/sortie_loop.h"

namespace zx {

namespace {
constexpr const char* kRewindKey = "Backspace";
}

Practice::Practice(Sortie& so) : so_(so) {}

// The machine holds a pointer to the answers of a segment, which is about to be destroyed.
Practice::~Practice() {
  so_.game.machine.logAnswers(nullptr);
}

// Reuses a dropped segment where there is one. Its old snapshot is still in it, and keep()
// overwrites that.
std::unique_ptr<Practice::Segment> Practice::freshSegment() {
  if (spare_.empty()) return std::make_unique<Segment>();
  std::unique_ptr<Segment> s = std::move(spare_.back());
  spare_.pop_back();
  s->answers.clear();
  s->marks.clear();
  return s;
}

// A segment's first frame is its snapshot, and each later one adds a mark where its answers end.
// marks[0] thus closes the first frame after the snapshot.
void Practice::keep() {
  platform::Machine& m = so_.game.machine;
  if (segments_.empty() || segments_.back()->frames() >= kFramesPerSnapshot) {
    std::unique_ptr<Segment> s = freshSegment();
    saveFlight(so_, s->first);
    // Logging starts after the snapshot is taken. The address stays good when the pointer moves
    // into the queue, since the Segment itself doesn't move.
    m.logAnswers(&s->answers);
    segments_.push_back(std::move(s));
  } else {
    segments_.back()->marks.push_back(segments_.back()->answers.end());
  }
  ++keptFrames_;
  // Only a whole segment can go, as its later frames need its snapshot. One of 60 frames is
  // dropped once kKeptFrames + 60 are held.
  while (segments_.size() > 1 && keptFrames_ - segments_.front()->frames() >= kKeptFrames) {
    keptFrames_ -= segments_.front()->frames();
    spare_.push_back(std::move(segments_.front()));
    segments_.pop_front();
  }
  m.frameBoundary();
}

// With no history this is the present frame, so there is nothing to step back to.
uint32_t Practice::oldestFrame() const {
  return segments_.empty() ? so_.game.machine.framesPresented() : segments_.front()->first.frame();
}

size_t Practice::bytes() const {
  size_t total = 0;
  for (const auto& s : segments_)
    total += sizeof(Segment) + s->answers.bytes() + s->marks.capacity() * sizeof(s->marks[0]) +
             s->first.machine.keyboard.buffer.size();
  for (const auto& s : spare_) total += sizeof(Segment) + s->answers.bytes();
  return total;
}

// Needs at least one segment. For frame 103 with a snapshot at 100, `runs` is 3 and four frames of
// that segment stay kept; later segments go to the spares.
void Practice::goBackTo(uint32_t frame) {
  platform::Machine& m = so_.game.machine;
  while (segments_.size() > 1 && segments_.back()->first.frame() > frame) {
    keptFrames_ -= segments_.back()->frames();
    spare_.push_back(std::move(segments_.back()));
    segments_.pop_back();
  }
  Segment& s = *segments_.back();
  frame = std::max(frame, s.first.frame());
  const uint32_t runs = frame - s.first.frame();
  keptFrames_ -= s.frames() - (1 + runs);
  // Stopped before the restore and the replay, so that neither adds to the log being replayed.
  m.logAnswers(nullptr);
  restoreFlight(so_, s.first);
  if (runs > 0) {
    // The frames after the snapshot, run again on what the host answered them: unseen, unheard,
    // untraced.
    Game& g = so_.game;
    // The hook is taken away for the replay and put back after it; a moved-from function isn't
    // sure to be empty, hence the explicit nullptr.
    std::function<void(const Sortie&)> trace = std::move(g.onFrameEnd);
    g.onFrameEnd = nullptr;
    m.replayAnswers(&s.answers);
    for (uint32_t k = 0; k < runs; ++k) RunFrame(so_);
    m.replayAnswers(nullptr);
    g.onFrameEnd = std::move(trace);
    // Cuts off the answers of the abandoned frames, so that new ones follow the last frame
    // replayed.
    s.answers.cut(s.marks[runs - 1]);
    s.marks.resize(runs);
  } else {
    s.answers.clear();
    s.marks.clear();
  }
  m.logAnswers(&s.answers);
}

// False when nothing is kept or `frame` isn't in the past. A frame older than the history becomes
// the oldest one: asking for 250 with 300 the oldest goes to 300.
bool Practice::rewindTo(uint32_t frame) {
  platform::Machine& m = so_.game.machine;
  const uint32_t now = m.framesPresented();
  if (segments_.empty() || frame >= now) return false;
  frame = std::max(frame, oldestFrame());
  m.beginRewind();
  goBackTo(frame);
  playOn();
  return true;
}

// Ends what a caller's beginRewind started. The frame number is read after the move, so the
// listeners learn where the flight now goes on.
void Practice::playOn() {
  platform::Machine& m = so_.game.machine;
  const uint32_t frame = m.framesPresented();
  m.flightRewound(frame);
  if (so_.game.onFlightChange) so_.game.onFlightChange(FlightChange::Rewound, frame);
  m.keyboard().resyncHeld(kRewindKey);
  m.endRewind();
}

// Steps back one frame per pass and stays on the oldest until the key is released. The listeners
// hear of the whole rewind once, at the end.
void Practice::rewindWhileHeld() {
  platform::Machine& m = so_.game.machine;
  m.beginRewind();
  uint32_t at = m.framesPresented();
  do {
    if (at > oldestFrame()) {
      --at;
      goBackTo(at);
    }
    m.showRewoundFrame();
  } while (m.keyboard().isHeld(kRewindKey));
  playOn();
}

// A file that can't be written is only reported; the copy in memory is made first and stays.
void Practice::save() {
  if (!saved_) saved_ = std::make_unique<FlightState>();
  saveFlight(so_, *saved_);
  const Game& g = so_.game;
  if (!g.quickSavePath.empty()) {
    std::string error;
    if (!platform::writeWholeFile(g.quickSavePath,
                                  flightSaveText(*saved_, g.programVersion,
                                                 dataFilesCheck(g.machine.files().directory())),
                                  error))
      std::fprintf(stderr, "zephraxon: the flight was not saved: %s\n", error.c_str());
  }
  so_.game.machine.flightSaved(0);
  if (so_.game.onFlightChange) so_.game.onFlightChange(FlightChange::Saved, 0);
}

bool Practice::load() {
  platform::Machine& m = so_.game.machine;
  const Game& g = so_.game;
  if (!g.quickSavePath.empty()) {
    // The file, whoever made it: refused when it is not a save of this program with this data.
    auto fromFile = std::make_unique<FlightState>();
    std::string reason;
    switch (readFlightSave(g.quickSavePath, g.programVersion, dataFilesCheck(m.files().directory()),
                           *fromFile, reason)) {
      case FlightSaveRead::Loaded:
        saved_ = std::move(fromFile);
        break;
      case FlightSaveRead::Missing:
        std::fprintf(stderr, "zephraxon: there is no saved flight to load (%s)\n",
                     g.quickSavePath.c_str());
        return false;
      default:
        std::fprintf(stderr, "zephraxon: the saved flight %s is not loaded: %s\n",
                     g.quickSavePath.c_str(), reason.c_str());
        return false;
    }
  }
  if (!saved_) return false;
  m.beginRewind();
  m.logAnswers(nullptr);
  restoreFlight(so_, *saved_);
  // The frames kept before belong to another flight now.
  while (!segments_.empty()) {
    spare_.push_back(std::move(segments_.back()));
    segments_.pop_back();
  }
  // With the queue empty, keep() takes a fresh snapshot of the loaded flight, so a rewind can't
  // reach back past the load.
  keptFrames_ = 0;
  m.flightLoaded(0);
  if (so_.game.onFlightChange) so_.game.onFlightChange(FlightChange::Loaded, 0);
  keep();
  m.keyboard().resyncHeld(kRewindKey);
  m.endRewind();
  return true;
}

// keep() comes first because a rewind needs a segment to go back to. A save is handled before a
// load, so asking for both saves the present flight first.
void Practice::frameBoundary() {
  platform::Machine& m = so_.game.machine;
  keep();
  const platform::PracticeRequest r = m.takePracticeRequest();
  if (r.save) save();
  if (r.load) load();
  if (r.rewindFrames != 0) {
    // Read after a load, which may have changed it. The comparison keeps the unsigned subtraction
    // from wrapping: 10 frames back from frame 5 asks for 0.
    const uint32_t now = m.framesPresented();
    rewindTo(now > r.rewindFrames ? now - r.rewindFrames : 0);
  }
  if (m.keyboard().isHeld(kRewindKey)) rewindWhileHeld();
}

}  // namespace zx
