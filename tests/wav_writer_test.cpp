/*
 * Writes samples to WAV files in a temporary directory, then reads them back as raw bytes to check
 * the header, the sample data and the error reports. A file is read only after close or the
 * destructor has run, because its size fields depend on how many samples were written. Each test
 * gets a directory named after itself, removed when it ends.
 */
#include <gtest/gtest.h>

#include "support/game_run.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/wav_writer.h"

namespace zx::platform {
namespace {

// A file that cannot be opened gives an empty vector, so the tests check the size before they
// index the bytes.
std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lowest byte first: 80 BB 00 00 gives 0x80 + 0xBB00 = 48000. The top byte is made unsigned before
// the shift, since from 0x80 up it would reach the sign bit of an int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
std::string tag(const std::vector<uint8_t>& b, size_t at) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

class WavWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = zx::test::tempDir(std::string("wav_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

TEST_F(WavWriterTest, HeaderDescribes48kHzMono16BitPcm) {
  const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 0x1234};
  WavWriter wav;
  ASSERT_TRUE(wav.open(file("a.wav"))) << wav.error();
  ASSERT_TRUE(wav.write(samples));
  EXPECT_EQ(wav.samplesWritten(), samples.size());
  ASSERT_TRUE(wav.close()) << wav.error();

  const auto b = readBytes(file("a.wav"));
  ASSERT_EQ(b.size(), 44u + 12u);
  EXPECT_EQ(tag(b, 0), "RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and size: 44 - 8 = 36, plus 6 samples of 2
  // bytes.
  EXPECT_EQ(le32(b, 4), 36u + 12u);
  EXPECT_EQ(tag(b, 8), "WAVE");
  EXPECT_EQ(tag(b, 12), "fmt ");
  EXPECT_EQ(le32(b, 16), 16u);
  EXPECT_EQ(le16(b, 20), 1);  // PCM
  EXPECT_EQ(le16(b, 22), 1);  // mono
  EXPECT_EQ(le32(b, 24), 48000u);
  EXPECT_EQ(le32(b, 28), 96000u);
  EXPECT_EQ(le16(b, 32), 2);
  EXPECT_EQ(le16(b, 34), 16);
  EXPECT_EQ(tag(b, 36), "data");
  EXPECT_EQ(le32(b, 40), 12u);
  for (size_t k = 0; k < samples.size(); ++k) {
    EXPECT_EQ(static_cast<int16_t>(le16(b, 44 + 2 * k)), samples[k]) << k;
  }
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 44), wavHeader(samples.size()));
}

TEST_F(WavWriterTest, StreamedPiecesGiveTheSameFileAsOneWrite) {
  std::vector<int16_t> samples(10000);
  for (size_t k = 0; k < samples.size(); ++k) {
    // The subtraction wraps in size_t and the cast to 16 bits brings the sign back: k = 1 gives
    // 7919 - 32768 = -24849.
    samples[k] = static_cast<int16_t>(k * 7919 % 65536 - 32768);
  }
  {
    WavWriter whole;
    ASSERT_TRUE(whole.open(file("whole.wav")));
    ASSERT_TRUE(whole.write(samples));
  }  // closed by the destructor
  WavWriter pieces;
  ASSERT_TRUE(pieces.open(file("pieces.wav")));
  const std::span<const int16_t> all(samples);
  // Ten pieces of 999 samples and a last one of 10.
  for (size_t at = 0; at < all.size(); at += 999) {
    ASSERT_TRUE(pieces.write(all.subspan(at, std::min<size_t>(999, all.size() - at))));
  }
  ASSERT_TRUE(pieces.close());
  EXPECT_TRUE(pieces.close());  // a second close has nothing to do

  const auto a = readBytes(file("whole.wav"));
  EXPECT_EQ(a.size(), 44u + 20000u);
  EXPECT_EQ(a, readBytes(file("pieces.wav")));
}

TEST_F(WavWriterTest, EmptyFileIsAValidHeader) {
  WavWriter wav;
  ASSERT_TRUE(wav.open(file("empty.wav")));
  ASSERT_TRUE(wav.close());
  const auto b = readBytes(file("empty.wav"));
  ASSERT_EQ(b.size(), 44u);
  EXPECT_EQ(le32(b, 4), 36u);
  EXPECT_EQ(le32(b, 40), 0u);
}

TEST_F(WavWriterTest, FailuresAreReportedNotFatal) {
  WavWriter wav;
  const int16_t one[1] = {5};
  // Writing before open fails with a message, and the same object then goes on to the opens below.
  EXPECT_FALSE(wav.write(one));
  EXPECT_FALSE(wav.error().empty());

  EXPECT_FALSE(wav.open(file("no/such/dir/x.wav")));
  EXPECT_FALSE(wav.isOpen());
  EXPECT_NE(wav.error().find("x.wav"), std::string::npos) << wav.error();

  // A device that takes no bytes: the failure shows at the latest when the sizes are written.
  if (std::filesystem::exists("/dev/full")) {
    ASSERT_TRUE(wav.open("/dev/full"));
    const std::vector<int16_t> lots(100000, 1);
    const bool wrote = wav.write(lots);
    const bool closed = wav.close();
    // Buffering may let the write succeed and the close fail, so one failure of the two is enough,
    // and its message must outlast the close.
    EXPECT_FALSE(wrote && closed);
    EXPECT_FALSE(wav.error().empty());
  }
}

}  // namespace
}  // namespace zx::platform
