// Second pass: rebuild a well-formed FIT file (or chain) from the segments,
// copying each definition and the data messages that provably follow it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/io/fileex.h"
#include "engine/io/output_file.h"
#include "engine/session.h"

namespace korva {

// Appends the next segments after those in session.segments (which the
// writer has cut down to the one it is on); false when none are left.
using SegmentRefill = std::function<bool(CFITFile5&)>;

// Returns the number of FIT messages (definitions and data messages) written.
// A file header that no definition follows gives no output file. An output
// file that would pass its record limit ends there, and the next one, under
// the same header, repeats the definitions in force before going on.
uint32_t WriteRepaired(CFITFile5& session, CFileEx& source, OutputFile& output,
                       const SegmentRefill& refill = {});

// The log line "Total count of recovered messages: %u."
void SendCountLine(CCommunicator& channel, uint32_t count);

// Reserves room for header (12 bytes, byte 0 its size 12 or 14) at the
// output's position and returns where the records begin. A protocol version
// no reader accepts is replaced by 2.0 in header.
uint64_t BeginOutputFile(OutputFile& output, uint8_t header[12]);

// The definition in force for the data record at offset, if it is one.
std::optional<SegmentEntry> CheckDataRecordAt(CFITFile5& session, CFileEx& source, uint64_t offset);

// Copies length source bytes at offset to the output's position, all or nothing.
bool CopyRange(CFileEx& source, uint64_t offset, uint64_t length, OutputFile& output,
               std::vector<uint8_t>& copyBuffer);

// Writes the header (data size, signature, CRC) and the file CRC of the output
// file whose records occupy [dataStart, end).
void FinishOutputFile(OutputFile& output, uint8_t header[12], uint64_t dataStart, uint64_t end);

}  // namespace korva
