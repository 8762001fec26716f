// Files read what is on disk: a file replaced, rewritten, cut short or removed between two uses
// reads as a descriptor of it reads, whether its bytes were copied before or not.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/game_run.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// Files are copied only once they are older than the instant their times can tell apart.
void letFilesAge() {
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
}

std::string pattern(size_t n, char first) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(first + i % 23);
  return s;
}

// The bytes a descriptor gives from `at` on, up to n.
std::string preadString(int fd, int64_t at, size_t n) {
  std::string s(n, '\0');
  const ssize_t got = pread(fd, s.data(), n, static_cast<off_t>(at));
  s.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return s;
}

struct Change {
  const char* what;
  std::function<void(const std::string& path)> apply;
};

const std::vector<Change>& changes() {
  static const std::vector<Change> list = {
      {"rewritten in place", [](const std::string& p) { writeFile(p, pattern(100, 'a')); }},
      {"cut short in place", [](const std::string& p) { fs::resize_file(p, 15); }},
      {"cut to nothing", [](const std::string& p) { fs::resize_file(p, 0); }},
      {"grown in place", [](const std::string& p) { writeFile(p, pattern(300, 'k')); }},
      {"replaced by a rename",
       [](const std::string& p) {
         writeFile(p + ".new", pattern(60, 'Q'));
         fs::rename(p + ".new", p);
       }},
      {"removed", [](const std::string& p) { fs::remove(p); }},
  };
  return list;
}

// A file kept open across the change, and the same name opened again after it, against a
// descriptor opened beside the first and the file opened afresh.
TEST(FilesTest, AFileChangedBetweenUsesReadsAsOnDisk) {
  for (const bool copies : {true, false}) {
    for (const bool aged : {true, false}) {
      const std::string dir =
          tempDir(std::string("files_change_") + (copies ? "c" : "n") + (aged ? "a" : "f"));
      for (size_t k = 0; k < changes().size(); ++k)
        writeFile(dir + "/f" + std::to_string(k) + ".vcx", pattern(200, 'A'));
      if (aged) letFilesAge();
      for (size_t k = 0; k < changes().size(); ++k) {
        const Change& c = changes()[k];
        SCOPED_TRACE(std::string(c.what) + (copies ? ", copies" : ", no copies") +
                     (aged ? ", an old file" : ", a new file"));
        const std::string name = "f" + std::to_string(k) + ".vcx";
        const std::string path = dir + "/" + name;
        platform::Files files;
        files.setCopies(copies);
        files.setDirectory(dir);
        // Opened once before, so that a copy of it may be kept.
        {
          platform::File first;
          files.openFile(first, name);
          ASSERT_EQ(files.lastIoError(), 0);
          files.closeFile(first);
        }
        platform::File kept;
        files.openFile(kept, name);
        ASSERT_EQ(files.lastIoError(), 0);
        const int oracle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(oracle, 0);
        std::string got(10, '\0');
        ASSERT_EQ(files.readBlockCounted(kept, got.data(), 10), 10u);
        EXPECT_EQ(got, preadString(oracle, 0, 10));

        c.apply(path);
        files.timePassed();  // the next frame

        got.assign(50, '\0');
        got.resize(files.readBlockCounted(kept, got.data(), 50));
        EXPECT_EQ(got, preadString(oracle, 10, 50));
        struct stat st {};
        ASSERT_EQ(fstat(oracle, &st), 0);
        EXPECT_EQ(files.fileSize(kept), st.st_size);
        files.seekFile(kept, 5);
        got.assign(4, '\0');
        got.resize(files.readBlockCounted(kept, got.data(), 4));
        EXPECT_EQ(got, preadString(oracle, 5, 4));
        files.closeFile(kept);
        ::close(oracle);

        platform::File again;
        files.openFile(again, name);
        if (!fs::exists(path)) {
          EXPECT_EQ(files.lastIoError(), 2);
          continue;
        }
        ASSERT_EQ(files.lastIoError(), 0);
        got.assign(400, '\0');
        got.resize(files.readBlockCounted(again, got.data(), 400));
        EXPECT_EQ(got, readFile(path));
        files.closeFile(again);
      }
    }
  }
}

// A position past the end, a skip and the text reader's look-ahead keep to the file's bytes.
TEST(FilesTest, PositionsAndLinesKeepToTheFile) {
  const std::string dir = tempDir("files_lines");
  writeFile(dir + "/read.me",
            "one\r\ntwo\rthree\n\x1a"
            "after");
  writeFile(dir + "/pic.vcx", pattern(40, 'a'));
  letFilesAge();
  for (const bool copies : {true, false}) {
    SCOPED_TRACE(copies ? "copies" : "no copies");
    platform::Files files;
    files.setCopies(copies);
    files.setDirectory(dir);
    platform::File t;
    files.openText(t, "READ.ME");
    ASSERT_EQ(files.lastIoError(), 0);
    std::vector<std::string> lines;
    while (!files.endOfText(t)) lines.push_back(files.readLine(t));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(files.filePosition(t), 15);  // the end-of-text mark is still to be read
    files.closeFile(t);

    platform::File f;
    files.openFile(f, "pic.vcx");
    files.skipBytes(f, 35);
    std::string got(10, '\0');
    EXPECT_EQ(files.readBlockCounted(f, got.data(), 10), 5u);
    EXPECT_EQ(got.substr(0, 5), pattern(40, 'a').substr(35));
    files.seekFile(f, 1000);
    EXPECT_EQ(files.filePosition(f), 1000);
    EXPECT_EQ(files.readBlockCounted(f, got.data(), 10), 0u);
    EXPECT_EQ(files.fileSize(f), 40);
    files.closeFile(f);
  }
}

// The whole game, headless: a data file changed between two frames of the flight plays as the
// file on disk then is. Each change is held against a run that had the changed file from the
// start (the pictures shown after the change are the same) and against a run without it.
TEST(FilesTest, AFileChangedBetweenFramesPlaysAsOnDisk) {
  constexpr size_t kChangeAfter = 70;
  // The second answer is for the missing-file stop's wait.
  const std::string script = "on-wait key Space\non-wait key Space\nframe 80\nclose\n";
  const std::string shots = tempDir("files_frames_shots");
  auto shotsOf = [&](const std::string& tag) {
    std::vector<std::string> list;
    for (size_t n = kChangeAfter + 1; n <= kChangeAfter + 4; ++n)
      list.push_back(std::to_string(n) + ":" + shots + "/" + tag + std::to_string(n) + ".png");
    return list;
  };
  auto pictures = [&](const std::string& tag) {
    std::vector<std::string> list;
    for (size_t n = kChangeAfter + 1; n <= kChangeAfter + 4; ++n)
      list.push_back(readFile(shots + "/" + tag + std::to_string(n) + ".png"));
    return list;
  };
  RunOptions plain;
  plain.script = script;
  plain.screenshots = shotsOf("plain");
  const RunResult unchanged = runGame(plain);
  ASSERT_EQ(unchanged.exitCode, 0) << unchanged.console;
  ASSERT_GE(unchanged.trace.size(), kChangeAfter + 4);

  struct PictureChange {
    const char* what;
    std::function<void(const std::string& dir)> apply;
  };
  const PictureChange cases[] = {
      {"a helicopter picture replaced by a rename",
       [](const std::string& dir) {
         fs::copy_file(dir + "/orbc62.vcx", dir + "/new.vcx");
         fs::rename(dir + "/new.vcx", dir + "/cop1.vcx");
       }},
      {"a helicopter picture rewritten in place",
       [](const std::string& dir) { writeFile(dir + "/cop1.vcx", readFile(dir + "/orbc63.vcx")); }},
      {"a helicopter picture cut to its header",
       [](const std::string& dir) { fs::resize_file(dir + "/orbc66.vcx", 4); }},
  };
  int n = 0;
  for (const PictureChange& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tag = "c" + std::to_string(n++);
    RunOptions fromStart = plain;
    fromStart.dataDir = copyOfData("files_frames_start_" + tag);
    c.apply(fromStart.dataDir);
    fromStart.screenshots = shotsOf(tag + "s");
    const RunResult expected = runGame(fromStart);
    ASSERT_EQ(expected.exitCode, 0) << expected.console;

    RunOptions midway = plain;
    midway.dataDir = copyOfData("files_frames_mid_" + tag);
    letFilesAge();
    midway.betweenFrames = [&](uint64_t frames) {
      if (frames == kChangeAfter) c.apply(midway.dataDir);
    };
    midway.screenshots = shotsOf(tag + "m");
    const RunResult r = runGame(midway);
    EXPECT_EQ(r.exitCode, 0) << r.console;
    EXPECT_EQ(r.trace, expected.trace);
    EXPECT_EQ(pictures(tag + "m"), pictures(tag + "s"));
    EXPECT_NE(pictures(tag + "m"), pictures("plain"));
  }

  {
    SCOPED_TRACE("a helicopter picture removed");
    RunOptions midway = plain;
    midway.dataDir = copyOfData("files_frames_removed");
    letFilesAge();
    midway.betweenFrames = [&](uint64_t frames) {
      if (frames == kChangeAfter) fs::remove(midway.dataDir + "/orbc63.vcx");
    };
    midway.screenshots.clear();
    const RunResult r = runGame(midway);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.console.find("Cannot find a file"), std::string::npos) << r.console;
    ASSERT_GT(r.trace.size(), kChangeAfter);
    ASSERT_LE(r.trace.size(), kChangeAfter + 4);
    for (size_t k = 0; k < kChangeAfter; ++k) EXPECT_EQ(r.trace[k], unchanged.trace[k]);
  }

  {
    // The terrain file stays open for the whole flight. Cut short while the frame waits, to 100
    // bytes past the end of the window just read, the frame does not move the file to the next
    // window (that needs 64,768 bytes from it), and the next frame reads on as far as the file
    // now goes. The terrain scrolls towards the file's start, so the window after that is in
    // the file again, whole.
    SCOPED_TRACE("the terrain cut short in place");
    RunOptions midway = plain;
    midway.dataDir = copyOfData("files_frames_terrain");
    letFilesAge();
    const long row = traceField(unchanged.trace[kChangeAfter - 2], "scrollRow");
    const long nextRead = row * 320 + 4 + 64000;
    midway.betweenFrames = [&](uint64_t frames) {
      if (frames == kChangeAfter)
        fs::resize_file(midway.dataDir + "/tt8.vcx", static_cast<uintmax_t>(nextRead + 100));
    };
    midway.screenshots.clear();
    const RunResult r = runGame(midway);
    ASSERT_GT(r.trace.size(), kChangeAfter + 1);
    EXPECT_EQ(traceField(r.trace[kChangeAfter - 1], "terrainReadCount"), 64000);
    EXPECT_EQ(traceField(r.trace[kChangeAfter], "terrainReadCount"), 100);
    EXPECT_EQ(traceField(r.trace[kChangeAfter + 1], "terrainReadCount"), 64000);
  }
}

}  // namespace
}  // namespace zx::test
