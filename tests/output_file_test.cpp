// The text outputs written as the run goes (the trace, the recording) and what an end the program
// does not handle leaves of the outputs' temporary files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/run_output.h"
#include "platform/output_file.h"
#include "platform/output_rescue.h"
#include "support/game_run.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> hiddenFiles(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().string());
  return names;
}

TEST(RunOutput, ReachesItsFileAFlushAtATimeAndCanBeCutBackToAnEarlierFrame) {
  const std::string dir = tempDir("run_output_frames");
  host::RunOutput out("the recording");
  ASSERT_TRUE(out.open(dir + "/r"));
  ASSERT_EQ(hiddenFiles(dir).size(), 1u);
  const std::string temp = hiddenFiles(dir).front();
  out.stream() << "frame 1\n";
  EXPECT_EQ(readFile(temp), "");  // held until the frame is whole
  out.stream() << std::flush;
  EXPECT_EQ(readFile(temp), "frame 1\n");
  const uint64_t frame2 = out.offset();
  out.stream() << "frame 2\n" << std::flush << "frame 3\n";
  EXPECT_EQ(out.offset(), frame2 + 16);
  // What a cut would take can be read back first, what is held included; never past the end.
  std::string back;
  ASSERT_TRUE(out.readBack(frame2, frame2 + 16, back));
  EXPECT_EQ(back, "frame 2\nframe 3\n");
  EXPECT_FALSE(out.readBack(frame2, frame2 + 17, back));
  // A rewind back to frame 2 drops what came after it, held or written.
  ASSERT_TRUE(out.truncateTo(frame2));
  EXPECT_EQ(out.offset(), frame2);
  out.stream() << "frame 2 again\n";
  ASSERT_TRUE(out.finish());
  EXPECT_EQ(readFile(dir + "/r"), "frame 1\nframe 2 again\n");
  EXPECT_TRUE(hiddenFiles(dir).empty());
}

TEST(RunOutput, WrittenInPlaceIsNeitherCutNorReadBack) {
  host::RunOutput out("the trace");
  ASSERT_TRUE(out.open("/dev/null"));
  out.stream() << "frame 1\n" << std::flush;
  std::string back;
  EXPECT_FALSE(out.readBack(0, 8, back));
  EXPECT_FALSE(out.truncateTo(0));
  EXPECT_TRUE(out.finish());
}

TEST(OutputRescue, KeepsTheOutputsWrittenAsTheyGoAndRemovesTheOthers) {
  const std::string dir = tempDir("output_rescue");
  writeFile(dir + "/wav", "earlier WAV");
  writeFile(dir + "/empty", "earlier recording");
  host::RunOutput trace("the trace");
  host::RunOutput empty("the recording");
  platform::OutputFile wav;
  ASSERT_TRUE(trace.open(dir + "/trace"));
  ASSERT_TRUE(empty.open(dir + "/empty"));
  ASSERT_TRUE(wav.open(dir + "/wav"));
  trace.stream() << "{\"frame\":1}\n" << std::flush << "{\"frame\":2 held";
  wav.write("RIFF....");
  ASSERT_EQ(hiddenFiles(dir).size(), 3u);
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  EXPECT_EQ(platform::rescueOutputs(devNull), 1);
  ::close(devNull);
  // The trace as far as its last whole frame; the others as they were before.
  EXPECT_EQ(readFile(dir + "/trace"), "{\"frame\":1}\n");
  EXPECT_EQ(readFile(dir + "/wav"), "earlier WAV");
  EXPECT_EQ(readFile(dir + "/empty"), "earlier recording");
  EXPECT_TRUE(hiddenFiles(dir).empty());
}

TEST(OutputFile, NamesUpToTheLongestAFileMayHaveWorkAndKeepTheirMode) {
  const std::string dir = tempDir("output_long_names");
  for (size_t length : {200u, 247u, 248u, 255u}) {
    const std::string path = dir + "/" + std::string(length, 'n');
    writeFile(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    EXPECT_TRUE(platform::writeWholeFile(path, "new", error)) << length << ": " << error;
    EXPECT_EQ(readFile(path), "new") << length;
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << length;
    fs::remove(path);
  }
  EXPECT_TRUE(hiddenFiles(dir).empty());
}

}  // namespace
}  // namespace zx::test
