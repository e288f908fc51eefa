// The library's one exported symbol.
#include <korva/korva.h>

#include <cstring>
#include <string>

#include "engine/job.h"
#include "engine/session.h"

namespace {

std::u16string CopyPath(uintptr_t address) {
  const auto* text = reinterpret_cast<const char16_t*>(address);
  return text ? std::u16string(text) : std::u16string();
}

}  // namespace

extern "C" int32_t RepairEntry(const RepairParamBlock* maskedBlock) {
  try {
    if (!maskedBlock) return 0;
    RepairParamBlock block;
    std::memcpy(&block, maskedBlock, sizeof block);
    KorvaMaskBlock(&block);

    korva::CCommunicator channel(reinterpret_cast<RepairCallback>(block.callback), block.userData);
    korva::CFITFile5 session(&channel);
    const std::u16string source = CopyPath(block.sourcePath);
    const std::u16string destination = CopyPath(block.destinationPath);
    const auto* options = reinterpret_cast<const TOptionsStruct*>(block.options);
    if (!options) return 0;
    return korva::RunRepair(source, destination, *options, session);
  } catch (...) {
    // Only allocation of the job's own objects can get here; nothing may
    // cross the library boundary.
    return 0;
  }
}
