// Deep recovery on bytes in memory: the output must be complete FIT files
// with right CRCs whose every message is a byte copy of the source (as read)
// in source order, the count must be the number of messages written, and a
// source that is already intact must come back unchanged.
#include <cstdint>

#include "engine/deep/deep_recovery.h"
#include "engine/io/platform/memory_file.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/source_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const korva::fuzz::SourceShape shape(data, size);
  korva::platform::MemorySourceFile source(shape.Stored(), shape.SectorSize());
  shape.MarkUnreadable(source);
  korva::platform::MemoryOutputFile output;
  korva::CCommunicator channel(&korva::fuzz::CheckingCallback, 0);
  korva::CFITFile5 session(&channel);
  const uint32_t count = korva::DeepRepair(session, source, output);
  const korva::fuzz::Bytes& written = output.Contents();
  korva::fuzz::CheckRepairedOutput(shape.AsRead(), written, count);
  const korva::fuzz::Bytes asRead(shape.AsRead().begin(), shape.AsRead().end());
  if (korva::fuzz::IsIntactFit(asRead) && written != asRead)
    korva::fuzz::Fail("an intact source did not come back unchanged");
  return 0;
}
