/*
 * Tests CFileEx reads against a 300000-byte patterned file that each test writes into a temporary
 * directory. The cases cover reads that straddle or exceed its window, reads at and past the end,
 * a disk range that fails to read, and a failed open reported through a cause code. The fixture
 * writes the file in SetUp, and ReadAt seeks before each read. Expected gives the matching slice
 * of the written bytes. FailingSectorFile overrides ReadPiece so that any piece overlapping its
 * bad range fails with EIO.
 */
#include "engine/io/fileex.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "engine/io/platform/utf16.h"
#include "tests/support/test_files.h"

namespace korva {
namespace {

using test::TemporaryDirectory;

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  // Bytes at i and i+256 always differ, because i/251 grows by 1 or 2 across that gap, so a read
  // landing at a wrong offset cannot match by chance.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// A source whose disk cannot read the bytes [badBegin, badEnd).
class FailingSectorFile : public CFileEx {
 public:
  FailingSectorFile(uint64_t badBegin, uint64_t badEnd) : badBegin_(badBegin), badEnd_(badEnd) {}
  ssize_t ReadPiece(void* data, size_t size, uint64_t offset) override {
    ++pieces;
    // The half-open ranges [offset, offset+size) and [badBegin, badEnd) overlap, so the whole
    // piece fails, not just the bad bytes.
    if (offset < badEnd_ && offset + size > badBegin_) {
      errno = EIO;
      return -1;
    }
    return CFileEx::ReadPiece(data, size, offset);
  }
  int pieces = 0;

 private:
  uint64_t badBegin_, badEnd_;
};

class FileExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = Pattern(300000);
    test::WriteFile(dir_ / "src.bin", bytes_);
  }
  std::u16string Path() const { return platform::FromUtf8((dir_ / "src.bin").string()); }
  std::vector<uint8_t> ReadAt(CFileEx& f, uint64_t at, size_t n) {
    std::vector<uint8_t> out(n);
    f.Seek(static_cast<int64_t>(at), SeekOrigin::kBegin);
    // Read may return fewer than n bytes, so the vector is shrunk to the count actually read.
    out.resize(f.Read(out.data(), n));
    return out;
  }
  std::vector<uint8_t> Expected(uint64_t at, size_t n) const {
    // The end is clamped to the file size: at 299995 with n 12 gives end 300000, so 5 bytes are
    // expected.
    const size_t end = std::min(bytes_.size(), static_cast<size_t>(at + n));
    return at >= bytes_.size() ? std::vector<uint8_t>{}
                               : std::vector<uint8_t>(bytes_.begin() + at, bytes_.begin() + end);
  }

  TemporaryDirectory dir_;
  std::vector<uint8_t> bytes_;
};

TEST_F(FileExTest, ReadsThatStraddleWindowsAndBypassThem) {
  CFileEx f;
  ASSERT_TRUE(f.Open(Path(), platform::kOpenRead));
  struct Case {
    uint64_t at;
    size_t n;
  };
  // In order: fill A, straddle A's end, back inside A, far away, a read larger
  // than a window (direct path), tiny reads around a window boundary.
  const Case cases[] = {{0, 12},     {65530, 12}, {100, 300},   {250000, 40},
                        {3, 200000}, {131071, 2}, {131072, 12}, {65535, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAt(f, c.at, c.n), Expected(c.at, c.n)) << c.at << "+" << c.n;
    EXPECT_FALSE(f.IsAtEnd());
    // Every case lies inside the file (the largest ends at 250040), so the position advances by
    // exactly n.
    EXPECT_EQ(f.GetPosition(), c.at + c.n);
  }
}

TEST_F(FileExTest, ReadsAtAndPastTheEnd) {
  CFileEx f;
  ASSERT_TRUE(f.Open(Path(), platform::kOpenRead));
  EXPECT_TRUE(ReadAt(f, 300000, 12).empty());
  EXPECT_TRUE(f.IsAtEnd());
  EXPECT_EQ(ReadAt(f, 299995, 12), Expected(299995, 5));
  EXPECT_TRUE(f.IsAtEnd());
  EXPECT_EQ(ReadAt(f, 10, 4), Expected(10, 4));
  EXPECT_FALSE(f.IsAtEnd());
  // Seek returns the new absolute position, 300000 - 2.
  EXPECT_EQ(f.Seek(-2, SeekOrigin::kEnd), 299998u);
}

TEST_F(FileExTest, UnreadableSectorReadsAsZerosAndCostsOnlyItself) {
  // One 512-byte unit, bytes 35840 to 36352.
  const uint64_t badBegin = 70 * 512, badEnd = 71 * 512;
  for (size_t readSize : {size_t{12}, size_t{200000}}) {
    FailingSectorFile f(badBegin, badEnd);
    ASSERT_TRUE(f.Open(Path(), platform::kOpenRead));
    // Whole sectors of the volume are lost, nothing else.
    const uint64_t s = f.SectorSize();
    std::vector<uint8_t> expected = bytes_;
    // The bad range is widened outward to whole volume sectors: with s 4096 the zeros run from
    // 32768 to 36864.
    std::fill(expected.begin() + static_cast<long>(badBegin / s * s),
              expected.begin() + static_cast<long>((badEnd + s - 1) / s * s), 0);

    std::vector<uint8_t> got;
    f.Seek(0, SeekOrigin::kBegin);
    std::vector<uint8_t> chunk(readSize);
    for (size_t n; (n = f.Read(chunk.data(), chunk.size())) > 0;)
      got.insert(got.end(), chunk.begin(), chunk.begin() + static_cast<long>(n));
    // The full length comes back, so the failed range is zero-filled rather than cutting the read
    // short.
    EXPECT_EQ(got.size(), bytes_.size());
    EXPECT_TRUE(got == expected) << "read size " << readSize;
  }
}

TEST_F(FileExTest, OpenFailureIsReturnedNotRaised) {
  CFileEx f;
  // Starting at kNone shows that Open itself wrote kFileNotFound.
  FileErrorCause cause = FileErrorCause::kNone;
  EXPECT_FALSE(
      f.Open(platform::FromUtf8((dir_ / "missing.fit").string()), platform::kOpenRead, &cause));
  EXPECT_EQ(cause, FileErrorCause::kFileNotFound);
}

}  // namespace
}  // namespace korva
