#include "engine/scan/scan_repair.h"

#include <algorithm>

#include "engine/scan/scanner.h"
#include "engine/scan/writer.h"

namespace korva {

uint32_t RepairByScan(CFITFile5& session, CFileEx& source, OutputFile& output,
                      size_t heldSegments) {
  heldSegments = std::max<size_t>(heldSegments, 2);
  ScanResult scan = ScanFrom(session, source, 0, heldSegments, true);
  AddOwnHeaderIfNeeded(session);
  if (scan.complete || scan.stopped) return WriteRepaired(session, source, output);

  // The scan found more than is held. It stopped after a whole position, and
  // every position is judged on its own bytes alone, so scanning on from
  // there gives exactly the segments a single scan would have.
  return WriteRepaired(session, source, output, [&](CFITFile5& s) {
    if (scan.complete || scan.stopped) return false;
    scan = ScanFrom(s, source, scan.next, heldSegments, false);
    return !(scan.complete || scan.stopped);
  });
}

}  // namespace korva
