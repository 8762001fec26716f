// The names of open streams (/dev/fd/N, /proc/self/fd/N, /proc/PID/fd/N) are written in place
// by the output writer: the file behind them, one the shell opened, is written to and never
// replaced by a temporary file of the writer's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/output_file.h"
#include "support/game_run.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

TEST(OutputStreamNames, AreWrittenInPlaceAndTheFileBehindThemIsKept) {
  const std::string dir = tempDir("output_stream_names");
  const std::string file = dir + "/shell.out";
  writeFile(file, "before\n");
  // As the shell opens `>>shell.out` for a program.
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat before {};
  ASSERT_EQ(fstat(fd, &before), 0);
  const std::string n = std::to_string(fd);
  const std::string names[] = {"/dev/fd/" + n, "/proc/self/fd/" + n,
                               "/proc/" + std::to_string(getpid()) + "/fd/" + n};
  std::string expected = "before\n";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    platform::OutputFile out;
    ASSERT_TRUE(out.open(name)) << out.error();
    EXPECT_TRUE(out.inPlace());
    ASSERT_TRUE(out.write(name + "\n"));
    ASSERT_TRUE(out.commit()) << out.error();
    expected += name + "\n";
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(readFile(file), expected);
    for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
  ::close(fd);
}

}  // namespace
}  // namespace zx::test
