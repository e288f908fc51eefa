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
          if (kind == DamageKind::kBitFlips || kind == DamageKind::kZeroedSectors) {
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

}  // namespace
}  // namespace korva::test
