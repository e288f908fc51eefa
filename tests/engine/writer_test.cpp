#include "engine/scan/writer.h"

#include <gtest/gtest.h>

#include "engine/io/platform/utf16.h"
#include "tests/support/fit_builder.h"
#include "tests/support/test_files.h"

namespace korva {
namespace {

using test::Bytes;

class WriterTest : public ::testing::Test {
 protected:
  void OpenOutput() {
    ASSERT_TRUE(output_.Open(platform::FromUtf8((dir_ / "out.fit").string()),
                             platform::kOpenReadWrite | platform::kOpenCreate));
  }
  Bytes Output() {
    output_.Close();
    return test::ReadFile(dir_ / "out.fit");
  }
  test::TemporaryDirectory dir_;
  OutputFile output_;
};

TEST_F(WriterTest, EmptyFileWithTheRepairsOwnHeader) {
  OpenOutput();
  uint8_t header[12] = {14, 0x20, 0x95, 0x52};
  for (int i = 0; i < 14; ++i) output_.WriteByte(0);
  FinishOutputFile(output_, header, 14, 14);
  EXPECT_EQ(Output(), (Bytes{0x0E, 0x20, 0x95, 0x52, 0, 0, 0, 0, 0x2E, 0x46, 0x49, 0x54, 0x6F, 0x8B,
                             0x00, 0x00}));
}

TEST_F(WriterTest, CopyRangeIsAllOrNothing) {
  test::WriteFile(dir_ / "src.bin", {1, 2, 3, 4, 5, 6, 7, 8});
  CFileEx source;
  ASSERT_TRUE(source.Open(platform::FromUtf8((dir_ / "src.bin").string()), platform::kOpenRead));
  OpenOutput();
  std::vector<uint8_t> buffer;
  EXPECT_TRUE(CopyRange(source, 1, 3, output_, buffer));
  EXPECT_EQ(source.GetPosition(), 4u);
  EXPECT_FALSE(CopyRange(source, 6, 5, output_, buffer));  // only 2 bytes remain
  EXPECT_EQ(output_.Position(), 3u);
  EXPECT_EQ(Output(), (Bytes{2, 3, 4}));
}

// The CRC kept while records are written must be the CRC of the bytes as
// stored, and must give way to reading back once the run is broken.
TEST_F(WriterTest, RunningCrcMatchesTheStoredBytesUntilTheRunBreaks) {
  OpenOutput();
  output_.WriteByte(0xEE);  // before the run: not counted
  output_.StartRunningCrc(1);
  Bytes written;
  for (int i = 0; i < 3000; ++i) {
    const Bytes chunk(static_cast<size_t>(i % 97 + 1), static_cast<uint8_t>(i));
    output_.Write(chunk.data(), chunk.size());
    written.insert(written.end(), chunk.begin(), chunk.end());
  }
  const uint64_t end = output_.Position();
  ASSERT_TRUE(output_.RunningCrc(1, end).has_value());
  EXPECT_EQ(*output_.RunningCrc(1, end), output_.CrcOfRange(1, end - 1));
  EXPECT_EQ(*output_.RunningCrc(1, end), test::Crc16(written));
  EXPECT_FALSE(output_.RunningCrc(0, end).has_value());
  EXPECT_FALSE(output_.RunningCrc(1, end - 1).has_value());

  output_.SetLength(end - 5);  // cut back, as a failed copy does
  EXPECT_FALSE(output_.RunningCrc(1, end - 5).has_value());

  const uint64_t restart = output_.Position();
  output_.StartRunningCrc(restart);
  EXPECT_TRUE(output_.RunningCrc(restart, restart).has_value());
  output_.Seek(2);
  output_.WriteByte(1);  // a write away from the run's end
  output_.Seek(restart);
  EXPECT_FALSE(output_.RunningCrc(restart, restart).has_value());
}

}  // namespace
}  // namespace korva
