// First pass: find every file header and valid definition message of the
// source, at every byte offset, without trusting any stored length.
#pragma once

#include <cstdint>

#include "engine/fileex.h"
#include "engine/session.h"

namespace korva {

struct DefinitionCheck {
  bool valid = false;
  bool reachedEnd = false;
};

void ScanSource(CFITFile5& session, CFileEx& source);
DefinitionCheck CheckDefinitionAt(CFITFile5& session, CFileEx& source, uint64_t offset);

}  // namespace korva
