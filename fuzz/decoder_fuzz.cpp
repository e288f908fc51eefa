// Feeds arbitrary bytes to the content-report decoder in chunks of varying
// sizes, then runs the report writer over them: nothing may read or write out
// of bounds, whatever the bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "engine/decoder.h"
#include "engine/report.h"

namespace {

// Chunk sizes taken from the input itself, so the fuzzer also explores the
// delivery of messages across chunk boundaries.
size_t ChunkSize(const uint8_t* data, size_t size, size_t step) {
  return 1 + data[(step * 7) % size] % 23;
}

void FeedInChunks(korva::FitStreamDecoder& decoder, const uint8_t* data, size_t size) {
  static const std::array<uint8_t, korva::kMaxRecordSize> kTemplate = [] {
    std::array<uint8_t, korva::kMaxRecordSize> t{};
    t.fill(0x5A);
    return t;
  }();
  decoder.Reset();
  size_t step = 0;
  for (size_t start = 0; start < size; ++step) {
    const size_t length = std::min(ChunkSize(data, size, step), size - start);
    const auto chunkLength = static_cast<uint32_t>(length);
    korva::DecodeStatus status = decoder.Feed(data + start, chunkLength);
    while (status == korva::DecodeStatus::MessageAvailable) {
      volatile uint8_t sink = decoder.Message()[korva::kMaxRecordSize - 1];
      (void)sink;
      (void)decoder.CurrentGlobalNumber();
      decoder.FillMissingFields(kTemplate);
      status = decoder.Feed(data + start, chunkLength);
    }
    if (status != korva::DecodeStatus::Continue) return;
    start += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // A fresh decoder each time, and one that keeps its local definitions from
  // input to input as the engine's single decoder does.
  static korva::FitStreamDecoder persistent;
  korva::FitStreamDecoder fresh;
  FeedInChunks(fresh, data, size);
  FeedInChunks(persistent, data, size);

  static std::FILE* sink = std::fopen("/dev/null", "wb");
  std::FILE* fit = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (fit && sink) korva::WriteReport(fit, sink);
  if (fit) std::fclose(fit);
  return 0;
}
