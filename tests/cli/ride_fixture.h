// Small FIT activities for the command-line tests.
#pragma once

#include "tests/support/fit_builder.h"

namespace korva::test {

// A well-formed file: file_id and `records` record messages with timestamp,
// position, altitude and heart rate.
Bytes MakeRide(int records);

// The same ride damaged: broken header signature, a zeroed stretch in the
// middle and the end (with the file CRC) cut off.
Bytes MakeDamagedRide(int records);

}  // namespace korva::test
