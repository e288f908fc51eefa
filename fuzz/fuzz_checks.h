// What every fuzz target of the repair holds the engine to, checked with the
// test encoder's own CRC and record walk rather than the engine's code. A
// failed check aborts with its reason, which libFuzzer reports as a crash.
#pragma once

#include <korva/korva.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korva::fuzz {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void Fail(const std::string& reason);

// A repair's output against its source: complete FIT files back to back with
// right header and file CRCs, records that walk to the end of each file, each
// record a byte copy of source bytes in source order without overlap, and
// `count` the number of records. An output without records must be empty or
// hold files without records.
void CheckRepairedOutput(std::span<const uint8_t> source, const Bytes& output, uint32_t count);

// True when bytes are complete FIT files back to back whose records walk to
// the end of each file, every file holding a record, every definition naming
// a legal architecture (0 or 1) and no data message all zeros (a zeroed
// stretch that happens to frame): what deep recovery must give back unchanged.
bool IsIntactFit(const Bytes& bytes);

// A repair callback that never stops the repair and reads every text and
// value the engine passes, so that a text without its terminator or a value
// out of range shows.
int32_t CheckingCallback(int32_t msg, uintptr_t wparam, uintptr_t userData);

}  // namespace korva::fuzz
