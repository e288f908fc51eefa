// Where the files and records of a FIT file or chain lie, found by walking its
// stored sizes and its own definitions. Damage generation uses it to know the
// records of an original; the damage suite uses it to list a repair's output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/support/fit_builder.h"

namespace korva::test {

struct FileSpan {
  size_t offset;       // first header byte
  uint8_t headerSize;  // 12 or 14
  size_t dataEnd;      // first byte after the records: where the file CRC belongs
};

struct RecordSpan {
  size_t offset;
  size_t length;
  bool definition;
  uint32_t file;  // index into FitLayout::files
};

struct FitLayout {
  std::vector<FileSpan> files;
  std::vector<RecordSpan> records;
  // Every file walked to its stated end and the chain ends right after the last CRC.
  bool complete = false;
};

// A damaged file is walked as far as it makes sense: a file's walk stops at
// the first record with an undefined local type or one running past the
// file's data (or past the bytes), and the chain's walk stops at a header
// whose size byte is neither 12 nor 14. A data size of 0 followed by
// records (not by a CRC and the next header) is a file that was never
// finished: its records are walked to the end. Never reads outside `bytes`.
FitLayout WalkLayout(const Bytes& bytes);

}  // namespace korva::test
