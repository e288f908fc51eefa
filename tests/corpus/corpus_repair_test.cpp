// Real files written by devices and apps nobody here wrote: every repair must
// end in a well-formed file, and an intact file must come back as the rules
// predict from its own structure.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/format/fitrules.h"
#include "engine/io/fileex.h"
#include "engine/io/platform/utf16.h"
#include "engine/scan/scanner.h"
#include "tests/support/fit_builder.h"
#include "tests/support/fit_checks.h"
#include "tests/support/repair_runner.h"
#include "tests/support/test_files.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

// Offsets of every definition the scanner takes, in file order.
std::vector<size_t> ScannedDefinitions(const fs::path& path) {
  CCommunicator channel(nullptr, 0);
  CFITFile5 session(&channel);
  CFileEx source;
  EXPECT_TRUE(source.Open(platform::FromUtf8(path.string()), platform::kOpenRead));
  ScanSource(session, source);
  std::vector<size_t> offsets;
  for (const auto& s : session.segments)
    if (s.kind == SEG_DEFINITION) offsets.push_back(static_cast<size_t>(s.offset));
  return offsets;
}

// Where the writer must give back the input unchanged: every definition it
// finds is a real one, every header carries a CRC and a plausible version,
// and no file CRC can pass for a data message of a defined local type.
bool PredictsIdentity(const Bytes& in, const std::vector<WalkedFile>& files,
                      const std::vector<size_t>& scanned, std::string& why) {
  std::vector<size_t> real;
  for (const auto& f : files)
    real.insert(real.end(), f.definitionOffsets.begin(), f.definitionOffsets.end());
  if (real != scanned) {
    // Definition-shaped bytes inside data add entries; definitions the rules
    // reject (zero fields, for one) are missing.
    why = "the scan takes " + std::to_string(scanned.size()) + " definitions, the file has " +
          std::to_string(real.size());
    return false;
  }
  for (const auto& f : files) {
    const size_t at = f.headerOffset;
    if (in[at] == 14 && in[at + 12] == 0 && in[at + 13] == 0) {
      why = "header CRC not computed";
      return false;
    }
    if (in[at] != 12 && in[at] != 14) {
      why = "header size " + std::to_string(in[at]);
      return false;
    }
    const size_t end =
        at + in[at] +
        (in[at + 4] | in[at + 5] << 8 | in[at + 6] << 16 | static_cast<size_t>(in[at + 7]) << 24);
    if (Crc16(in.data() + at, end + 2 - at) != 0) {
      why = "stored file CRC is wrong";
      return false;
    }
    if ((in[at + 1] & 0xF0) > 0x20) {
      why = "protocol major above 2";
      return false;
    }
  }
  return true;
}

uint32_t DataSizeAt(const Bytes& in, size_t at) {
  return in[at + 4] | in[at + 5] << 8 | in[at + 6] << 16 | uint32_t{in[at + 7]} << 24;
}

// Data message lengths per local type in force at the end of a file's records.
std::array<size_t, 16> LengthsAtEnd(const Bytes& in, size_t from, size_t end) {
  std::array<size_t, 16> lengths{};
  for (size_t at = from; at < end;) {
    const uint8_t h = in[at];
    if ((h & 0xC0) == 0x40) {
      const size_t fields = in[at + 5];
      size_t length = 1, size = 6 + 3 * fields;
      for (size_t f = 0; f < fields; ++f) length += in[at + 6 + 3 * f + 1];
      if (h & 0x20) {
        const size_t devFields = in[at + size];
        for (size_t f = 0; f < devFields; ++f) length += in[at + size + 1 + 3 * f + 1];
        size += 1 + 3 * devFields;
      }
      lengths[h & 0x0F] = length;
      at += size;
    } else {
      at += lengths[(h & 0x80) ? (h >> 5 & 0x03) : (h & 0x0F)];
    }
  }
  return lengths;
}

// The one way the writer may change an intact file: a file CRC whose bytes
// read as data messages of a type defined at the file's end is taken as those
// messages, which the header then counts, under a CRC computed anew.
Bytes WithCrcTakenAsMessages(const Bytes& in, const std::vector<WalkedFile>& files) {
  Bytes out;
  for (size_t i = 0; i < files.size(); ++i) {
    const size_t at = files[i].headerOffset;
    const size_t headerSize = in[at];
    const size_t end = at + headerSize + DataSizeAt(in, at);
    const size_t limit = i + 1 < files.size() ? files[i + 1].headerOffset : in.size();
    const std::array<size_t, 16> lengths = LengthsAtEnd(in, at + headerSize, end);
    size_t taken = end;
    while (taken < limit && (in[taken] & 0xC0) != 0x40) {
      const uint8_t h = in[taken];
      const size_t length = lengths[(h & 0x80) ? (h >> 5 & 0x03) : (h & 0x0F)];
      if (length == 0 || taken + length > limit) break;
      taken += length;
    }
    Bytes file(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(taken));
    const uint32_t dataSize = static_cast<uint32_t>(taken - at - headerSize);
    for (int b = 0; b < 4; ++b) file[4 + b] = static_cast<uint8_t>(dataSize >> (8 * b));
    if (headerSize == 14) {
      const uint16_t headerCrc = Crc16(file.data(), 12);
      file[12] = static_cast<uint8_t>(headerCrc);
      file[13] = static_cast<uint8_t>(headerCrc >> 8);
    }
    const uint16_t crc = Crc16(file);
    file.push_back(static_cast<uint8_t>(crc));
    file.push_back(static_cast<uint8_t>(crc >> 8));
    out.insert(out.end(), file.begin(), file.end());
  }
  return out;
}

// The rule above on a file made to have it: its CRC's first byte is the
// header of local type 2, whose messages are two bytes long.
TEST(Corpus, FileCrcReadAsAMessageIsTheOneChangeOfAnIntactFile) {
  TemporaryDirectory dir;
  ScopedTempDirEnv tmp;
  Bytes input;
  for (uint8_t value = 0;; ++value) {
    FitBuilder fit;
    fit.Definition(2, 20, {{3, 1, 0x02}}).Data(2, {value}).Data(2, {7});
    input = fit.Build();
    if (input[input.size() - 2] == 0x02) break;
    ASSERT_NE(value, 255) << "no value gives the CRC wanted";
  }
  WriteFile(dir / "in.fit", input);
  const RepairRun run = RunRepairEntry(dir / "in.fit", dir / "out.fit");
  std::vector<WalkedFile> walked;
  ASSERT_TRUE(WalkIntactFit(input, walked));
  const Bytes expected = WithCrcTakenAsMessages(input, walked);
  EXPECT_EQ(expected.size(), input.size() + 2);
  EXPECT_TRUE(ReadFile(dir / "out.fit") == expected);
  EXPECT_EQ(run.FinishedCount(), 4u);
}

TEST(Corpus, EveryFileRepairsToAWellFormedFile) {
  const auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus beside the checkout (../shared/corpus): skipped";
  TemporaryDirectory out;
  ScopedTempDirEnv tmp;

  size_t identical = 0, predicted = 0, inputMessages = 0, keptMessages = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const Bytes input = ReadFile(file);
    const fs::path destination = out / (file.stem().string() + "_fixed.fit");
    const RepairRun run = RunRepairEntry(file, destination);
    ASSERT_EQ(run.messages.back().msg, MSG_PROGRESS);

    if (run.result == 0) {
      EXPECT_FALSE(fs::exists(destination));
      continue;
    }
    const Bytes output = ReadFile(destination);
    EXPECT_EQ(CheckFitChain(output), "");
    fs::remove(tmp / "KORVA0.LOG");

    std::vector<WalkedFile> walked;
    if (!WalkIntactFit(input, walked)) continue;  // damaged: well-formedness is the promise
    for (const auto& w : walked) inputMessages += w.definitionOffsets.size() + w.dataMessages;
    keptMessages += run.FinishedCount();
    std::string why;
    if (PredictsIdentity(input, walked, ScannedDefinitions(file), why)) {
      ++predicted;
      // The one case the rules allow to differ: a file CRC whose first byte is
      // the header of a defined local type with 1- or 2-byte data messages.
      if (output != input) {
        EXPECT_TRUE(output == WithCrcTakenAsMessages(input, walked))
            << "intact file changed beyond its CRC read as messages";
      } else {
        ++identical;
      }
    } else {
      std::printf("  %s: not predicted identical (%s)\n", file.filename().c_str(), why.c_str());
    }
  }
  std::printf(
      "corpus: %zu files, %zu predicted identical, %zu came back identical; intact "
      "files kept %zu of %zu messages\n",
      files.size(), predicted, identical, keptMessages, inputMessages);
  EXPECT_GT(predicted, 0u);
}

// The input as deep recovery must give it back: header CRCs that were never
// computed (zero) filled in, and each file's CRC as it should be.
Bytes WithCrcsFilledIn(Bytes bytes, const std::vector<WalkedFile>& files) {
  for (const auto& f : files) {
    const size_t at = f.headerOffset;
    if (bytes[at] == 14 && bytes[at + 12] == 0 && bytes[at + 13] == 0) {
      const uint16_t crc = Crc16(bytes.data() + at, 12);
      bytes[at + 12] = static_cast<uint8_t>(crc);
      bytes[at + 13] = static_cast<uint8_t>(crc >> 8);
    }
    const size_t end = at + bytes[at] +
                       (bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 |
                        static_cast<size_t>(bytes[at + 7]) << 24);
    const uint16_t crc = Crc16(bytes.data() + at, end - at);
    bytes[end] = static_cast<uint8_t>(crc);
    bytes[end + 1] = static_cast<uint8_t>(crc >> 8);
  }
  return bytes;
}

// Deep recovery keeps every record of an intact file, zero-field definitions,
// definition-shaped data and all.
TEST(Corpus, DeepRecoveryGivesEveryIntactFileBack) {
  const auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus beside the checkout (../shared/corpus): skipped";
  TemporaryDirectory out;
  ScopedTempDirEnv tmp;
  RepairOptions deep;
  deep.reserved = KORVA_OPTION_DEEP_RECOVERY;

  size_t intact = 0, identical = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const Bytes input = ReadFile(file);
    std::vector<WalkedFile> walked;
    if (!WalkIntactFit(input, walked)) continue;
    size_t messages = 0;
    for (const auto& w : walked) messages += w.definitionOffsets.size() + w.dataMessages;
    if (messages == 0) continue;  // nothing to give back: no destination is written
    ++intact;
    const fs::path destination = out / (file.stem().string() + "_deep.fit");
    const RepairRun run = RunRepairEntry(file, destination, deep);
    for (const std::string& report : run.Texts(MSG_REPORT_READY)) fs::remove(report);
    ASSERT_EQ(run.result, 1);
    const Bytes output = ReadFile(destination);
    if (output == WithCrcsFilledIn(input, walked))
      ++identical;
    else
      ADD_FAILURE() << "intact file changed: " << output.size() << " bytes out of " << input.size();
  }
  std::printf("corpus, deep recovery: %zu of %zu intact files came back whole\n", identical,
              intact);
  EXPECT_GT(intact, 0u);
}

}  // namespace
}  // namespace korva::test
