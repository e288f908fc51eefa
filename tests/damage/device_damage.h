// Damage as recording devices and their storage really leave it: a device
// that lost power in the middle of a record, space preallocated and never
// filled, a block written again by a retry, a cluster that belongs to another
// file, flash pages erased or never written, short bursts of noise. Each
// applies to a fresh DamageBuilder of one original and returns its description.
#pragma once

#include <string>

#include "tests/damage/damage_generator.h"

namespace korva::test {

// Cut inside a record of the first file, whose header keeps a data size of 0
// or an earlier, smaller one, and no file CRC.
std::string StopMidRecord(DamageBuilder& b, DamageRandom& r);
// Cut inside a record or at a record's start, then zeros up to a cluster
// multiple (4 to 64 KiB); the data size is 0 or the preallocated size.
std::string PreallocateZeros(DamageBuilder& b, DamageRandom& r);
// A sector-aligned block (512 B to 4 KiB) written twice in a row; the repeat
// may be short, and the file may end with it.
std::string WriteBlockTwice(DamageBuilder& b, DamageRandom& r);
// A 4 KiB-aligned cluster holding 4 KiB of `partner`'s records instead.
std::string ForeignCluster(DamageBuilder& b, const Bytes& partner, DamageRandom& r);
// Aligned flash pages (256 B, 2 or 4 KiB) of 0xFF in the middle, and/or from
// a page on to the end and beyond as a tail never written.
std::string ErasePages(DamageBuilder& b, DamageRandom& r);
// A few bursts of 4 to 64 random bytes written over the file in place.
std::string OverwriteBursts(DamageBuilder& b, DamageRandom& r);

}  // namespace korva::test
