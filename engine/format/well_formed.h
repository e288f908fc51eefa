// Whether a source is well-formed FIT from its first byte to its last: one
// file after another, each header sound and each file's CRC holding.
#pragma once

namespace korva {

class CFileEx;

bool IsWellFormedFit(CFileEx& source);

}  // namespace korva
