// The damage generator must be deterministic and must know exactly which
// records of the original survived; the scoring must tell real recoveries
// from copies taken at the wrong place.
#include "tests/damage/damage_generator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/damage/damage_fixtures.h"
#include "tests/damage/fit_layout.h"
#include "tests/damage/recovery_score.h"
#include "tests/support/fit_builder.h"

namespace korva::test {
namespace {

// Definition, then three 6-byte data messages: records at 14 (12 bytes), 26, 32, 38.
Bytes Small() {
  FitBuilder fit;
  fit.Definition(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}});
  for (uint8_t i = 0; i < 3; ++i) fit.Data(1, Join({U32(1000u + i), {i}}));
  return fit.Build();
}

Bytes Slice(const Bytes& b, size_t offset, size_t length) {
  return {b.begin() + static_cast<std::ptrdiff_t>(offset),
          b.begin() + static_cast<std::ptrdiff_t>(offset + length)};
}

TEST(FitLayout, WalksIntactDamagedAndChainedFiles) {
  const Bytes small = Small();
  const FitLayout intact = WalkLayout(small);
  EXPECT_TRUE(intact.complete);
  ASSERT_EQ(intact.records.size(), 4u);
  EXPECT_EQ(intact.records[1].offset, 26u);
  EXPECT_EQ(intact.records[1].length, 6u);
  EXPECT_TRUE(intact.records[0].definition);

  const FitLayout cut = WalkLayout(Slice(small, 0, 35));
  EXPECT_FALSE(cut.complete);
  EXPECT_EQ(cut.records.size(), 2u);  // the record cut off is not listed

  Bytes chain = small;
  chain.insert(chain.end(), small.begin(), small.end());
  const FitLayout two = WalkLayout(chain);
  EXPECT_TRUE(two.complete);
  ASSERT_EQ(two.files.size(), 2u);
  EXPECT_EQ(two.records.size(), 8u);
  EXPECT_EQ(two.records[4].file, 1u);

  Bytes unfinished = small;
  std::fill(unfinished.begin() + 4, unfinished.begin() + 8, 0);  // data size never written
  unfinished.resize(unfinished.size() - 2);
  const FitLayout open = WalkLayout(unfinished);
  EXPECT_FALSE(open.complete);
  EXPECT_EQ(open.records.size(), 4u);

  EXPECT_FALSE(WalkLayout(Bytes{14, 0x20, 0}).complete);
  EXPECT_TRUE(WalkLayout(Bytes{}).records.empty());
}

TEST(DamageGenerator, SameSeedSameVariantOtherSeedOtherVariant) {
  const Bytes ride = DamageFixtures()[0].bytes;
  const Bytes partner = DamageFixtures()[1].bytes;
  for (DamageKind kind : kAllDamageKinds) {
    SCOPED_TRACE(std::string(DamageKindName(kind)));
    const DamagedVariant a = MakeVariant(ride, partner, kind, 7);
    const DamagedVariant b = MakeVariant(ride, partner, kind, 7);
    EXPECT_EQ(a.bytes, b.bytes);
    EXPECT_EQ(a.description, b.description);
    EXPECT_NE(a.bytes, ride);
    bool anotherDiffers = false;
    for (uint64_t seed = 8; seed < 40; ++seed)
      anotherDiffers |= MakeVariant(ride, partner, kind, seed).bytes != a.bytes;
    EXPECT_TRUE(anotherDiffers);
  }
}

// The record fates agree with the bytes for every kind: an untouched record
// lies whole at its new offset, and where bytes do not move, every record
// stays in place and is untouched exactly when its bytes are unchanged.
TEST(DamageGenerator, RecordFatesMatchTheDamagedBytes) {
  const auto fixtures = DamageFixtures();
  for (const NamedOriginal& fixture : fixtures) {
    const FitLayout layout = WalkLayout(fixture.bytes);
    for (DamageKind kind : kAllDamageKinds) {
      for (uint64_t seed = 0; seed < 40; ++seed) {
        const DamagedVariant v = MakeVariant(fixture.bytes, fixtures[0].bytes, kind, seed);
        SCOPED_TRACE(fixture.name + ", " + std::string(DamageKindName(kind)) + ": " +
                     v.description);
        if (kind != DamageKind::kChain) {
          ASSERT_EQ(v.records.size(), layout.records.size());
        }
        for (size_t i = 0; i < v.records.size(); ++i) {
          const RecordFate& fate = v.records[i];
          if (fate.untouched) {
            ASSERT_LE(fate.damagedOffset + fate.original.length, v.bytes.size());
            const Bytes source = kind == DamageKind::kChain ? Bytes{} : fixture.bytes;
            if (!source.empty()) {
              EXPECT_EQ(Slice(v.bytes, fate.damagedOffset, fate.original.length),
                        Slice(source, fate.original.offset, fate.original.length));
            }
          }
          if (kind == DamageKind::kBitFlips || kind == DamageKind::kZeroedSectors ||
              kind == DamageKind::kOverwrittenBursts || kind == DamageKind::kErasedPages) {
            EXPECT_EQ(fate.damagedOffset, fate.original.offset);
            EXPECT_EQ(fate.untouched,
                      Slice(v.bytes, fate.original.offset, fate.original.length) ==
                          Slice(fixture.bytes, fate.original.offset, fate.original.length));
          }
        }
      }
    }
  }
}

TEST(DamageGenerator, TruncationInsertionAndDeletionMoveRecordsAsExpected) {
  const Bytes small = Small();
  const DamagedVariant cut = MakeTruncation(small, 35);
  ASSERT_EQ(cut.records.size(), 4u);
  EXPECT_TRUE(cut.records[1].untouched);
  EXPECT_EQ(cut.records[2].damagedOffset, 32u);
  EXPECT_FALSE(cut.records[2].untouched);  // cut inside
  EXPECT_EQ(cut.records[3].damagedOffset, kNowhere);

  DamageBuilder inserted({small});
  inserted.Insert(29, {0xEE, 0xEE, 0xEE});  // inside the record at 26
  const DamagedVariant in = inserted.Finish(DamageKind::kInsertedBytes, "3@29");
  EXPECT_FALSE(in.records[1].untouched);
  EXPECT_EQ(in.records[1].damagedOffset, 26u);
  EXPECT_TRUE(in.records[2].untouched);
  EXPECT_EQ(in.records[2].damagedOffset, 35u);

  DamageBuilder erased({small});
  erased.Erase(26, 8);  // the record at 26 and the first two bytes of the one at 32
  const DamagedVariant out = erased.Finish(DamageKind::kDeletedBytes, "8@26");
  EXPECT_EQ(out.records[1].damagedOffset, kNowhere);
  EXPECT_EQ(out.records[2].damagedOffset, kNowhere);
  EXPECT_TRUE(out.records[3].untouched);
  EXPECT_EQ(out.records[3].damagedOffset, 30u);
}

// A block written twice: each original byte keeps one place, the record
// running past the block's end continuing from the repeat, so both records
// around the block stay untouched and the bytes written twice are new.
TEST(DamageGenerator, RepeatedBlockKeepsEachRecordWhereItContinues) {
  const Bytes small = Small();
  DamageBuilder inside({small});
  inside.RepeatBlock(24, 8, 8);  // the end of the definition and the whole record at 26
  const DamagedVariant a = inside.Finish(DamageKind::kBlocksWrittenTwice, "24+8");
  ASSERT_EQ(a.bytes.size(), small.size() + 8);
  for (const RecordFate& fate : a.records) EXPECT_TRUE(fate.untouched);
  EXPECT_EQ(a.records[1].damagedOffset, 26u);
  EXPECT_EQ(a.records[2].damagedOffset, 40u);

  DamageBuilder across({small});
  across.RepeatBlock(28, 8, 8);  // ends inside the record at 32
  const DamagedVariant b = across.Finish(DamageKind::kBlocksWrittenTwice, "28+8");
  for (const RecordFate& fate : b.records) EXPECT_TRUE(fate.untouched);
  EXPECT_EQ(b.records[1].damagedOffset, 26u);
  EXPECT_EQ(b.records[2].damagedOffset, 40u);  // from the repeat, which the rest follows
  EXPECT_EQ(Slice(b.bytes, 40, 6), Slice(small, 32, 6));

  DamageBuilder shortRepeat({small});
  shortRepeat.RepeatBlock(28, 8, 5);  // a retry cut short breaks the record at 32
  const DamagedVariant c = shortRepeat.Finish(DamageKind::kBlocksWrittenTwice, "28+8, 5");
  EXPECT_TRUE(c.records[1].untouched);
  EXPECT_FALSE(c.records[2].untouched);
  EXPECT_EQ(c.records[3].damagedOffset, 38u + 5);
}

// A long file of one definition and 2000 six-byte data messages (12 KiB), so
// that clusters and pages fall inside its records.
Bytes Long() {
  FitBuilder fit;
  fit.Definition(0, 20, {{253, 4, 0x86}, {3, 1, 0x02}});
  for (uint32_t i = 0; i < 2000; ++i) fit.Data(0, Join({U32(5000 + i), {uint8_t(i)}}));
  return fit.Build();
}

uint32_t DataSize(const Bytes& b) {
  return b[4] | b[5] << 8 | b[6] << 16 | static_cast<uint32_t>(b[7]) << 24;
}

// Offsets of the bytes that differ from the original, over their common length.
std::vector<size_t> Changed(const Bytes& original, const Bytes& damaged) {
  std::vector<size_t> changed;
  for (size_t k = 0; k < std::min(original.size(), damaged.size()); ++k)
    if (original[k] != damaged[k]) changed.push_back(k);
  return changed;
}

// Each device failure leaves what that failure leaves on a real file.
TEST(DeviceDamage, EachKindLeavesWhatItsFailureLeaves) {
  const Bytes ride = Long();
  const Bytes partner = DamageFixtures()[2].bytes;
  const FitLayout layout = WalkLayout(ride);
  std::vector<size_t> boundaries;  // data sizes a header may state: records' starts
  for (const RecordSpan& r : layout.records) boundaries.push_back(r.offset - 14);
  const auto isBoundary = [&](uint32_t size) {
    return std::find(boundaries.begin(), boundaries.end(), size) != boundaries.end();
  };
  const auto headerCrcHolds = [](const Bytes& b) {
    const uint16_t crc = b[12] | b[13] << 8;
    return crc == 0 || crc == Crc16(Slice(b, 0, 12));
  };
  for (uint64_t seed = 0; seed < 40; ++seed) {
    const DamagedVariant stopped = MakeVariant(ride, {}, DamageKind::kStoppedMidRecord, seed);
    {
      SCOPED_TRACE(stopped.description);
      size_t cutRecords = 0;  // begun but not whole: the one the device was writing
      for (const RecordFate& fate : stopped.records)
        if (fate.damagedOffset != kNowhere && !fate.untouched) {
          ++cutRecords;
          EXPECT_LT(stopped.bytes.size(), fate.damagedOffset + fate.original.length);
        }
      EXPECT_EQ(cutRecords, 1u);
      EXPECT_TRUE(DataSize(stopped.bytes) == 0 || isBoundary(DataSize(stopped.bytes)));
      EXPECT_LT(DataSize(stopped.bytes), stopped.bytes.size() - 14);
      EXPECT_TRUE(headerCrcHolds(stopped.bytes));
    }
    const DamagedVariant zeros = MakeVariant(ride, {}, DamageKind::kPreallocatedZeros, seed);
    {
      SCOPED_TRACE(zeros.description);
      EXPECT_EQ(zeros.bytes.size() % 4096, 0u);
      size_t written = 0;  // past the records begun, zeros only
      for (const RecordFate& fate : zeros.records)
        if (fate.damagedOffset != kNowhere)
          written = std::max(written, fate.damagedOffset + fate.original.length);
      ASSERT_LT(written, zeros.bytes.size());
      EXPECT_TRUE(std::all_of(zeros.bytes.begin() + static_cast<std::ptrdiff_t>(written),
                              zeros.bytes.end(), [](uint8_t b) { return b == 0; }));
      const uint32_t size = DataSize(zeros.bytes);
      EXPECT_TRUE(size == 0 || size == zeros.bytes.size() - 14);
      EXPECT_TRUE(headerCrcHolds(zeros.bytes));
    }
    const DamagedVariant twice = MakeVariant(ride, {}, DamageKind::kBlocksWrittenTwice, seed);
    if (twice.description.find("cut") == std::string::npos &&
        twice.description.find("ends") == std::string::npos) {
      SCOPED_TRACE(twice.description);
      EXPECT_GT(twice.bytes.size(), ride.size());
      EXPECT_LE(twice.bytes.size() - ride.size(), 4096u);
      for (const RecordFate& fate : twice.records) EXPECT_TRUE(fate.untouched);
    }
    const DamagedVariant foreign = MakeVariant(ride, partner, DamageKind::kForeignCluster, seed);
    {
      SCOPED_TRACE(foreign.description);
      ASSERT_EQ(foreign.bytes.size(), ride.size());
      const std::vector<size_t> changed = Changed(ride, foreign.bytes);
      ASSERT_FALSE(changed.empty());
      const size_t cluster = changed.front() / 4096 * 4096;
      EXPECT_LT(changed.back(), cluster + 4096);
      for (const RecordFate& fate : foreign.records) {
        const bool outside = fate.original.offset + fate.original.length <= cluster ||
                             fate.original.offset >= cluster + 4096;
        EXPECT_EQ(fate.untouched, outside);
      }
    }
    const DamagedVariant erased = MakeVariant(ride, {}, DamageKind::kErasedPages, seed);
    {
      SCOPED_TRACE(erased.description);
      EXPECT_GE(erased.bytes.size(), ride.size());
      for (size_t k : Changed(ride, erased.bytes)) EXPECT_EQ(erased.bytes[k], 0xFF);
      EXPECT_TRUE(std::all_of(erased.bytes.begin() + static_cast<std::ptrdiff_t>(ride.size()),
                              erased.bytes.end(), [](uint8_t b) { return b == 0xFF; }));
    }
    const DamagedVariant bursts = MakeVariant(ride, {}, DamageKind::kOverwrittenBursts, seed);
    {
      SCOPED_TRACE(bursts.description);
      ASSERT_EQ(bursts.bytes.size(), ride.size());
      EXPECT_LE(Changed(ride, bursts.bytes).size(), 4u * 64);
    }
  }
}

TEST(DamageGenerator, ChainTracksBothFiles) {
  const Bytes small = Small();
  const Bytes ride = DamageFixtures()[1].bytes;
  for (uint64_t seed = 0; seed < 16; ++seed) {
    const DamagedVariant v = MakeVariant(small, ride, DamageKind::kChain, seed);
    SCOPED_TRACE(v.description);
    const bool twice = v.description == "file + file";
    const size_t expected =
        WalkLayout(small).records.size() + WalkLayout(twice ? small : ride).records.size();
    ASSERT_EQ(v.records.size(), expected);
    // The second file's records are all there, after the first file's bytes.
    EXPECT_TRUE(v.records.back().untouched);
    EXPECT_GE(v.records.back().damagedOffset, small.size() / 2);
  }
}

// Output messages that are the original's own records count as recovered; a
// copy of a record taken from inserted bytes is a false recovery; a message
// found nowhere in the input is no copy at all.
TEST(RecoveryScore, TellsRecoveredFalseAndForeignMessagesApart) {
  const Bytes small = Small();
  const Bytes definition = Slice(small, 14, 12);
  const Bytes third = Slice(small, 38, 6);
  DamageBuilder b({small});
  b.Insert(26, third);  // a copy of the third data message just after the definition
  const DamagedVariant variant = b.Finish(DamageKind::kInsertedBytes, "copy");

  FitBuilder repaired;
  repaired.Raw(definition).Raw(third);
  const Bytes output = repaired.Build();
  const FitLayout layout = WalkLayout(output);
  ASSERT_EQ(layout.records.size(), 2u);
  const CopyMatch match = MatchCopies(variant.bytes, output, layout.records);
  ASSERT_FALSE(match.firstMismatch);
  EXPECT_EQ(match.inputOffsets, (std::vector<size_t>{14, 26}));
  const RecoveryScore score = ScoreRecovery(variant, layout.records, match.inputOffsets);
  EXPECT_EQ(score.originalRecords, 4u);
  EXPECT_EQ(score.untouchedRecords, 4u);
  EXPECT_EQ(score.recoveredUntouched, 1u);
  EXPECT_EQ(score.falseRecoveries, 1u);
  EXPECT_EQ(score.damagedCopies, 0u);

  Bytes foreign = output;
  foreign[14 + 12 + 2] ^= 0x40;  // a byte of the data message no longer in the input
  const CopyMatch none = MatchCopies(variant.bytes, foreign, layout.records);
  ASSERT_TRUE(none.firstMismatch);
  EXPECT_EQ(*none.firstMismatch, 1u);

  // The same two messages in the wrong order are no copy either: order is kept.
  FitBuilder reversed;
  reversed.Raw(definition).Raw(Slice(small, 26, 6)).Raw(definition);
  const Bytes backwards = reversed.Build();
  const CopyMatch order = MatchCopies(small, backwards, WalkLayout(backwards).records);
  ASSERT_TRUE(order.firstMismatch);
  EXPECT_EQ(*order.firstMismatch, 2u);
}

// A record kept twice counts once: the copy from a block written twice, or a
// second message credited to the same record, is false.
TEST(RecoveryScore, SecondCopiesAreFalse) {
  const Bytes small = Small();
  DamageBuilder b({small});
  b.RepeatBlock(26, 6, 6);  // the record at 26 written again at 32
  const DamagedVariant variant = b.Finish(DamageKind::kBlocksWrittenTwice, "26+6");

  FitBuilder repaired;
  repaired.Raw(Slice(small, 14, 12)).Raw(Slice(small, 26, 6)).Raw(Slice(small, 26, 6));
  repaired.Raw(Slice(small, 32, 12));
  const Bytes output = repaired.Build();
  const FitLayout layout = WalkLayout(output);
  ASSERT_EQ(layout.records.size(), 5u);
  const CopyMatch match = MatchCopies(variant.bytes, output, layout.records);
  ASSERT_FALSE(match.firstMismatch);
  const RecoveryScore score =
      ScoreRecovery(variant, layout.records,
                    AttributeCopies(variant, output, layout.records, match.inputOffsets));
  EXPECT_EQ(score.recoveredUntouched, 4u);
  EXPECT_EQ(score.falseRecoveries, 1u);

  const std::vector<RecordSpan> twice(layout.records.begin(), layout.records.begin() + 3);
  const RecoveryScore again = ScoreRecovery(variant, twice, {14, 26, 26});
  EXPECT_EQ(again.recoveredUntouched, 2u);
  EXPECT_EQ(again.falseRecoveries, 1u);
}

}  // namespace
}  // namespace korva::test
