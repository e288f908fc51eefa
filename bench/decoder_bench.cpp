// Throughput of the content-report decoder and report writer on a real FIT
// file: KORVA_BENCH_FIT, else the largest file of the shared corpus.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/report/decoder.h"
#include "engine/report/report.h"

namespace {

namespace fs = std::filesystem;

// Picks the input: a non-empty KORVA_BENCH_FIT wins; otherwise the largest regular .fit file
// anywhere under KORVA_CORPUS_DIR, the first one found winning a tie. An iteration error ends the
// walk with the best file so far, and an empty path comes back when neither variable is set or no
// file matches.
fs::path BenchFile() {
  if (const char* file = std::getenv("KORVA_BENCH_FIT"); file && *file) return file;
  const char* dir = std::getenv("KORVA_CORPUS_DIR");
  if (!dir || !*dir) return {};
  const fs::path corpus = dir;
  fs::path largest;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(corpus, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".fit" &&
        (largest.empty() || it->file_size() > fs::file_size(largest))) {
      largest = it->path();
    }
  }
  return largest;
}

// Read once, on first use, and shared by both benchmarks; an empty path or an unreadable file
// gives an empty vector, which each benchmark turns into a skip.
const std::vector<uint8_t>& BenchBytes() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in(BenchFile(), std::ios::binary);
    return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), {}};
  }();
  return bytes;
}

void DecodeInChunks(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = BenchBytes();
  if (bytes.empty()) {
    state.SkipWithError("no FIT file: set KORVA_BENCH_FIT or KORVA_CORPUS_DIR");
    return;
  }
  const size_t chunk = static_cast<size_t>(state.range(0));
  auto decoder = std::make_unique<korva::FitStreamDecoder>();
  size_t messages = 0;
  for (auto _ : state) {
    // Each pass starts the decoder afresh and feeds the whole file in chunks of the argument's
    // size; the last chunk is shorter, so 10000 bytes in 4096-byte chunks go as 4096, 4096 and
    // 1808.
    decoder->Reset();
    for (size_t start = 0; start < bytes.size(); start += chunk) {
      const auto length = static_cast<uint32_t>(std::min(chunk, bytes.size() - start));
      korva::DecodeStatus status = decoder->Feed(bytes.data() + start, length);
      // Each MessageAvailable is counted, and the same pointer and length are passed again until
      // another status comes back.
      while (status == korva::DecodeStatus::MessageAvailable) {
        ++messages;
        status = decoder->Feed(bytes.data() + start, length);
      }
      // Any status other than Continue abandons the rest of the file for this pass, yet the bytes
      // processed still count the whole file.
      if (status != korva::DecodeStatus::Continue) break;
    }
    benchmark::DoNotOptimize(decoder->Message().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  // The messages of all passes divided by the number of passes: the average per pass.
  state.counters["messages"] =
      benchmark::Counter(static_cast<double>(messages) / static_cast<double>(state.iterations()));
}
BENCHMARK(DecodeInChunks)->Arg(8)->Arg(4096)->Unit(benchmark::kMillisecond);

void WriteReportToNull(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = BenchBytes();
  std::FILE* sink = std::fopen("/dev/null", "wb");
  if (bytes.empty() || !sink) {
    state.SkipWithError("no FIT file or no /dev/null");
    if (sink) std::fclose(sink);
    return;
  }
  for (auto _ : state) {
    // A new read-only memory stream each pass, so every report starts at the first byte; fmemopen
    // takes a non-const buffer, hence the cast.
    std::FILE* fit = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    benchmark::DoNotOptimize(korva::WriteReport(fit, sink));
    std::fclose(fit);
  }
  std::fclose(sink);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(WriteReportToNull)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
