// The scanner's per-byte path: every offset of the source is tested, so its
// cost per byte sets the repair's speed on large files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/io/fileex.h"
#include "engine/io/platform/utf16.h"
#include "engine/scan/scanner.h"

namespace {

int32_t NeverStop(int32_t, uintptr_t, uintptr_t) {
  return 0;
}

// A plausible FIT-like stream: a definition, then many 20-byte data messages,
// with noise bytes that look like record headers.
std::string MakeSource(size_t size, bool random) {
  std::string path =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/korva-bench-XXXXXX";
  const int fd = mkstemp(path.data());
  std::vector<uint8_t> bytes(size);
  std::mt19937 rng(42);
  if (random) {
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  } else {
    const uint8_t def[] = {0x40, 0, 0, 20, 0, 3, 253, 4, 0x86, 0, 4, 0x85, 1, 4, 0x85};
    size_t at = 0;
    for (uint8_t b : def) bytes[at++] = b;
    while (at + 13 <= size) {
      bytes[at++] = 0x00;
      for (int i = 0; i < 12; ++i) bytes[at++] = static_cast<uint8_t>(rng());
    }
  }
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  close(fd);
  return path;
}

void BM_ScanSource(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0)) << 20;
  const std::string path = MakeSource(size, state.range(1) != 0);
  for (auto _ : state) {
    // Without a callback the scan asks nothing: the difference is the cost of
    // the stop query that every byte position makes.
    korva::CCommunicator channel(state.range(2) != 0 ? &NeverStop : nullptr, 0);
    korva::CFITFile5 session(&channel);
    korva::CFileEx source;
    source.Open(korva::platform::FromUtf8(path), korva::platform::kOpenRead);
    korva::ScanSource(session, source);
    benchmark::DoNotOptimize(session.segments.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
  unlink(path.c_str());
}
// Arguments: MiB, random bytes (else FIT-like), with a no-op stop query.
BENCHMARK(BM_ScanSource)
    ->Args({32, 0, 1})
    ->Args({32, 1, 1})
    ->Args({32, 0, 0})
    ->Args({32, 1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
