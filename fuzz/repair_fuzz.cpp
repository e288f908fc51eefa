// Whole repairs of arbitrary bytes: the repair must return, never touch memory
// it does not own, and always leave a well-formed FIT file (or none).
#include <fcntl.h>
#include <korva/korva.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/fitrules.h"
#include "engine/platform/utf16.h"

namespace {

// Never asks to stop, never shows anything.
int32_t Quiet(int32_t, uintptr_t, uintptr_t) {
  return 0;
}

const std::string& WorkDirectory() {
  static const std::string dir = [] {
    std::string pattern = "/tmp/korva-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    setenv("TMPDIR", pattern.c_str(), 1);
    return pattern;
  }();
  return dir;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  uint8_t block[65536];
  for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
    bytes.insert(bytes.end(), block, block + n);
  std::fclose(f);
  return bytes;
}

// Aborts unless bytes are complete FIT files back to back.
void RequireWellFormed(const std::vector<uint8_t>& b) {
  size_t at = 0;
  if (b.empty()) std::abort();
  while (at < b.size()) {
    if (b.size() - at < 14) std::abort();
    const size_t headerSize = b[at];
    if (headerSize != 12 && headerSize != 14) std::abort();
    const uint32_t dataSize =
        b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | uint32_t{b[at + 7]} << 24;
    const size_t end = at + headerSize + dataSize + 2;
    if (end > b.size() || end < at) std::abort();
    if (headerSize == 14 && korva::FitCrc16Block(0, b.data() + at, 14) != 0) std::abort();
    if (korva::FitCrc16Block(0, b.data() + at, end - at) != 0) std::abort();
    at = end;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = WorkDirectory();
  const std::string source = dir + "/in.fit";
  const std::string destination = dir + "/out.fit";
  unlink(destination.c_str());
  FILE* f = std::fopen(source.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  // Both repairs, the standard one and deep recovery, on every input, through
  // the library's one entry point as the front-ends call it.
  const std::u16string sourceText = korva::platform::FromUtf8(source);
  const std::u16string destinationText = korva::platform::FromUtf8(destination);
  for (const uint32_t mode : {0u, uint32_t{KORVA_OPTION_DEEP_RECOVERY}}) {
    unlink(destination.c_str());
    TOptionsStruct options{mode, 0x0409, nullptr};
    RepairParamBlock block{};
    block.sourcePath = reinterpret_cast<uintptr_t>(sourceText.c_str());
    block.options = reinterpret_cast<uintptr_t>(&options);
    block.destinationPath = reinterpret_cast<uintptr_t>(destinationText.c_str());
    block.callback = reinterpret_cast<uintptr_t>(&Quiet);
    KorvaMaskBlock(&block);
    const int32_t result = RepairEntry(&block);
    const std::vector<uint8_t> out = ReadAll(destination);
    if (result == 1) RequireWellFormed(out);
    if (result == 0 && !out.empty()) std::abort();
    unlink((dir + "/KORVA0.LOG").c_str());
  }
  return 0;
}
