// First pass: find every file header and valid definition message of the
// source, at every byte offset, without trusting any stored length.
#pragma once

#include <cstdint>

#include "engine/io/fileex.h"
#include "engine/session.h"

namespace korva {

struct DefinitionCheck {
  bool valid = false;
  bool reachedEnd = false;
};

// Scans every position of the source into session.segments (a file header
// of its own first when the source begins with definitions).
void ScanSource(CFITFile5& session, CFileEx& source);

struct ScanResult {
  uint64_t next = 0;      // first position not scanned
  bool complete = false;  // every position up to the end was scanned
  bool stopped = false;   // the stop query answered stop
};

// Scans from position `from` on, appending to session.segments, until the end
// of the source, a stop, or until the list holds at least maxSegments
// entries (then it stops after a whole position). Progress is sent only when
// reportProgress is set.
ScanResult ScanFrom(CFITFile5& session, CFileEx& source, uint64_t from, size_t maxSegments,
                    bool reportProgress);

// Puts a file header of the repair's own before the segments when they begin
// with a definition, so that every record has a file to go in.
void AddOwnHeaderIfNeeded(CFITFile5& session);
DefinitionCheck CheckDefinitionAt(CFITFile5& session, CFileEx& source, uint64_t offset);

}  // namespace korva
