// Deep recovery, chosen by KORVA_OPTION_DEEP_RECOVERY: instead of finding
// structure by pattern alone, walk the records by the lengths the file's own
// definitions give, from each file header, accepting every legal definition
// (zero-field ones included). A file whose walk ends at its declared end and
// whose CRC holds is taken whole; elsewhere each record must also show
// evidence (a timestamp that continues, the records after it parsing). Only
// where that breaks is the source searched, byte by byte, for the first offset
// from which several records in a row parse again; the bytes in between are
// skipped and logged.
#pragma once

#include <cstdint>

#include "engine/io/fileex.h"
#include "engine/io/output_file.h"
#include "engine/session.h"

namespace korva {

// Writes the recovered FIT file (or chain) to output; returns the number of
// messages written. Every message written is a byte copy of one of the
// source, in source order, and an intact source comes back unchanged.
uint32_t DeepRepair(CFITFile5& session, CFileEx& source, OutputFile& output);

}  // namespace korva
