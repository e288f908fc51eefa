// Scanner and writer on bytes in memory, as the standard repair runs them
// (in batches of a few segments for some inputs):
// the output must be complete FIT files with right CRCs whose every message
// is a byte copy of the source (as read) in source order, and the count the
// writer returns must be the number of messages it wrote.
#include <cstdint>

#include "engine/io/platform/memory_file.h"
#include "engine/scan/scan_repair.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/source_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const korva::fuzz::SourceShape shape(data, size);
  korva::platform::MemorySourceFile source(shape.Stored(), shape.SectorSize());
  shape.MarkUnreadable(source);
  korva::platform::MemoryOutputFile output;
  korva::CCommunicator channel(&korva::fuzz::CheckingCallback, 0);
  korva::CFITFile5 session(&channel);
  const size_t held = shape.HeldSegments();
  const uint32_t count = held != 0 ? korva::RepairByScan(session, source, output, held)
                                   : korva::RepairByScan(session, source, output);
  korva::fuzz::CheckRepairedOutput(shape.AsRead(), output.Contents(), count);
  return 0;
}
