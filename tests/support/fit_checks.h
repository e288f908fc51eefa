// Independent checks of FIT output: framing of a file or chain, and a plain
// record walk of an intact file (used to predict what a repair must keep).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/fit_builder.h"

namespace korva::test {

// Empty when bytes are one or more complete FIT files back to back with
// correct header sizes, data sizes, header CRCs and file CRCs; else the fault.
std::string CheckFitChain(const Bytes& bytes);

struct WalkedFile {
  size_t headerOffset;
  std::vector<size_t> definitionOffsets;  // absolute offsets
  size_t dataMessages = 0;
};

// Walks the records of an intact file or chain by its stored sizes and
// definitions. Returns false when the walk does not end exactly at the end.
bool WalkIntactFit(const Bytes& bytes, std::vector<WalkedFile>& files);

// Empty when every record of the FIT file or chain out (walked by its own
// framing) is a byte copy of bytes of in, the copies in increasing input
// order and not overlapping; else the first fault.
std::string CheckMessagesCopiedInOrder(const Bytes& out, const Bytes& in);

}  // namespace korva::test
