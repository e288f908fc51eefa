// Which bytes of the source went into the repaired file: the repairs note
// every header and record they copy, in source order, and the job turns the
// gaps into the summary that tells the user what was lost.
#pragma once

#include <cstdint>

namespace korva {

class SourceCoverage {
 public:
  void Reset() { *this = SourceCoverage{}; }
  // [from, to) of the source went into the output as a file header.
  void UsedHeader(uint64_t from, uint64_t to) { Use(from, to, true); }
  // [from, to) went into the output as a definition or data message.
  void UsedRecord(uint64_t from, uint64_t to) { Use(from, to, false); }
  // Closes the count at the source's end.
  void Finish(uint64_t sourceBytes) { Gap(sourceBytes, true); }

  uint64_t skippedBytes() const { return skipped_; }
  uint32_t skippedStretches() const { return stretches_; }

 private:
  // A file's two CRC bytes sit between its last record and the next header
  // or the end of the source: they are the file's, not lost.
  static constexpr uint64_t kFileCrcBytes = 2;

  void Use(uint64_t from, uint64_t to, bool header) {
    if (to <= usedUntil_) return;
    if (from > usedUntil_) Gap(from, header);
    usedUntil_ = to;
  }
  void Gap(uint64_t until, bool beforeHeaderOrEnd) {
    if (until <= usedUntil_) return;
    const uint64_t gap = until - usedUntil_;
    if (beforeHeaderOrEnd && gap == kFileCrcBytes && usedUntil_ != 0) return;
    skipped_ += gap;
    ++stretches_;
  }

  uint64_t usedUntil_ = 0;
  uint64_t skipped_ = 0;
  uint32_t stretches_ = 0;
};

}  // namespace korva
