// The content-report decoder on any bytes: fed the whole input at once and
// fed it in chunks of varying sizes, it must deliver the same messages (global
// number and decoded record, template fields filled in) and end with the same
// status. A pair of decoders that keep their local definitions from input to
// input, as the engine's single decoder does, must agree in the same way.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/report/decoder.h"
#include "fuzz/fuzz_checks.h"

namespace {

struct Decoded {
  std::vector<uint16_t> globals;
  std::vector<uint8_t> records;  // the decoded records one after another
  korva::DecodeStatus status = korva::DecodeStatus::Continue;
};

const std::array<uint8_t, korva::kMaxRecordSize>& Template() {
  static const std::array<uint8_t, korva::kMaxRecordSize> t = [] {
    std::array<uint8_t, korva::kMaxRecordSize> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x5A ^ i);
    return bytes;
  }();
  return t;
}

// Chunk sizes come from the input itself, so that records are cut at every
// kind of place; step 0 feeds everything at once.
size_t ChunkSize(const uint8_t* data, size_t size, size_t step, bool whole) {
  if (whole) return size;
  return 1 + data[(step * 7) % size] % 23;
}

Decoded Feed(korva::FitStreamDecoder& decoder, const uint8_t* data, size_t size, bool whole) {
  Decoded out;
  decoder.Reset();
  size_t step = 0;
  for (size_t start = 0; start < size; ++step) {
    const size_t length = std::min(ChunkSize(data, size, step, whole), size - start);
    const auto chunkLength = static_cast<uint32_t>(length);
    out.status = decoder.Feed(data + start, chunkLength);
    while (out.status == korva::DecodeStatus::MessageAvailable) {
      decoder.FillMissingFields(Template());
      out.globals.push_back(decoder.CurrentGlobalNumber());
      const auto message = decoder.Message();
      out.records.insert(out.records.end(), message.begin(), message.end());
      out.status = decoder.Feed(data + start, chunkLength);
    }
    if (out.status != korva::DecodeStatus::Continue) break;
    start += length;
  }
  return out;
}

void RequireSame(const Decoded& whole, const Decoded& chunked, const char* which) {
  const std::string what = which;
  if (whole.status != chunked.status)
    korva::fuzz::Fail(what + ": status " + std::to_string(static_cast<int>(whole.status)) +
                      " whole but " + std::to_string(static_cast<int>(chunked.status)) +
                      " in chunks");
  if (whole.globals != chunked.globals)
    korva::fuzz::Fail(what + ": " + std::to_string(whole.globals.size()) + " messages whole but " +
                      std::to_string(chunked.globals.size()) +
                      " in chunks, or other global numbers");
  if (whole.records != chunked.records)
    korva::fuzz::Fail(what + ": a message decodes differently in chunks");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  {
    korva::FitStreamDecoder whole;
    korva::FitStreamDecoder chunked;
    RequireSame(Feed(whole, data, size, true), Feed(chunked, data, size, false), "fresh decoders");
  }
  static korva::FitStreamDecoder keptWhole;
  static korva::FitStreamDecoder keptChunked;
  RequireSame(Feed(keptWhole, data, size, true), Feed(keptChunked, data, size, false),
              "decoders that keep their definitions");
  return 0;
}
