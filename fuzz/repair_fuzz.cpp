// Whole repairs of arbitrary bytes through the library's one entry point, as
// the front-ends call it: the repair must return, never touch memory it does
// not own, and finish with its count and 100 %; a result of 1 leaves complete
// FIT files with right CRCs whose every message is a byte copy of the source
// in source order, as many as the count says, and a result of 0 leaves none.
#include <fcntl.h>
#include <korva/korva.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/platform/utf16.h"
#include "fuzz/fuzz_checks.h"

namespace {

// What the engine said at the end of one repair.
struct Ending {
  uint32_t count = UINT32_MAX;
  int lastProgress = -1;
};

// Never asks to stop; checks every message and keeps the count and progress.
int32_t Observe(int32_t msg, uintptr_t wparam, uintptr_t userData) {
  auto& ending = *reinterpret_cast<Ending*>(userData);
  if (msg == MSG_FINISHED) ending.count = *reinterpret_cast<const uint32_t*>(wparam);
  if (msg == MSG_PROGRESS) ending.lastProgress = *reinterpret_cast<const uint8_t*>(wparam);
  return korva::fuzz::CheckingCallback(msg, wparam, userData);
}

void RemoveWorkDirectory();

const std::string& WorkDirectory() {
  // Never destroyed, so that the exit handler can still name it.
  static const std::string& dir = *new std::string([] {
    // Repairs make their output durable, which costs far less in memory.
    std::string pattern =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm/korva-fuzz-XXXXXX" : "/tmp/korva-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    setenv("TMPDIR", pattern.c_str(), 1);
    std::atexit(RemoveWorkDirectory);
    return pattern;
  }());
  return dir;
}

// Every run (and every job of a forking run) has a folder of its own; what
// the last repair left in it goes at exit.
void RemoveWorkDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(WorkDirectory(), ignored);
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
    Ending ending;
    RepairParamBlock block{};
    block.sourcePath = reinterpret_cast<uintptr_t>(sourceText.c_str());
    block.options = reinterpret_cast<uintptr_t>(&options);
    block.destinationPath = reinterpret_cast<uintptr_t>(destinationText.c_str());
    block.callback = reinterpret_cast<uintptr_t>(&Observe);
    block.userData = reinterpret_cast<uintptr_t>(&ending);
    KorvaMaskBlock(&block);
    const int32_t result = RepairEntry(&block);
    const std::vector<uint8_t> out = ReadAll(destination);
    if (ending.count == UINT32_MAX || ending.lastProgress != 100)
      korva::fuzz::Fail("the repair did not finish with a count and 100 %");
    if (result == 1) {
      if (out.empty()) korva::fuzz::Fail("a result of 1 without a repaired file");
      korva::fuzz::CheckRepairedOutput({data, size}, out, ending.count);
    } else if (!out.empty() || ending.count != 0) {
      korva::fuzz::Fail("a result of 0 with a repaired file or a count");
    }
    unlink((dir + "/KORVA0.LOG").c_str());
  }
  return 0;
}
