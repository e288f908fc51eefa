// The standard repair: scan the source for structure, then rebuild from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/io/fileex.h"
#include "engine/io/output_file.h"
#include "engine/session.h"

namespace korva {

// Segments held in memory at once (21 bytes each). A source with more (a
// pattern that looks like a definition every few bytes) is written in
// batches, each scanned again just before the writer needs it, so that
// memory stays bounded whatever the input.
inline constexpr size_t kHeldSegments = size_t{1} << 20;

// Scans the source and writes the repaired file; returns the messages
// written. heldSegments is lowered only by tests.
uint32_t RepairByScan(CFITFile5& session, CFileEx& source, OutputFile& output,
                      size_t heldSegments = kHeldSegments);

}  // namespace korva
