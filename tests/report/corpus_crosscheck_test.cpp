// Cross-checks the content-report decoder against an independent decoder, the
// official FIT JavaScript SDK, over every file of the shared corpus: the same
// messages (global number and timestamp) must come out in the same order.
//
// Systematic differences, and how they are handled here:
// - The SDK delivers every message of a global number its (much larger)
//   profile knows. Ours delivers only messages of the 67 types in our table
//   whose definition has at least one field our table knows (with bytes), and
//   any message carrying developer data. The comparison keeps the messages of
//   our table's types that meet that rule, on both sides.
// - The SDK decodes every file of a chain and merges their messages; ours
//   decodes the first file only (one file per reset). Only the SDK's messages
//   of the first file are compared, and a fault the SDK finds in a later file
//   does not concern us.
// - The SDK stops at the first compressed-timestamp header, at a record that
//   holds both cycles and total_cycles (its accumulator fails, with an error
//   without a byte position), at a data record of an undefined local type and
//   at the end of a truncated file; ours reads on. There the SDK's messages
//   must be the first of ours.
// - A file CRC error is found by both at the end of the first file: the SDK after
//   delivering every message, ours as an Error status after the same messages.
// - An empty file decodes without fault in the SDK; ours reports that the data
//   ended before the decoder finished.
// - Timestamps are compared only for types whose record holds one; a timestamp
//   the file leaves invalid is absent in the SDK's output and 0xFFFFFFFF in ours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/report/decoder.h"
#include "tests/support/test_files.h"

namespace korva {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kNoTimestamp = 0xFFFFFFFF;

struct Message {
  uint16_t global;
  uint32_t timestamp;  // kNoTimestamp when absent or invalid
  bool operator==(const Message&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Message& m) {
  return os << m.global << "@" << m.timestamp;
}

struct SdkFile {
  std::vector<Message> messages;     // first file of a chain, filtered as described above
  bool ok = false;                   // decoded every file without a fault
  bool faultInLaterFile = false;     // the first file of the chain was whole
  bool crcErrorInFirstFile = false;  // every message delivered, then a wrong CRC
  std::string error;
};

// Would our decoder deliver a message of this definition, and is its type ours?
bool Comparable(uint16_t global, uint32_t developerBytes, const std::vector<int>& fields) {
  const ProfileMessage* entry = FindProfileMessage(global);
  if (!entry) return false;
  if (developerBytes > 0) return true;
  return std::any_of(fields.begin(), fields.end(), [&](int number) {
    return FieldOffset(entry, static_cast<uint8_t>(number)) != kNoOffset;
  });
}

uint32_t ComparableTimestamp(uint16_t global, uint32_t timestamp) {
  return TimestampOffset(FindProfileMessage(global)) == kNoOffset ? kNoTimestamp : timestamp;
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::map<std::string, SdkFile> RunSdk(const std::vector<fs::path>& files) {
  std::string command = "node " + Quote(KORVA_FITSDK_DUMP) + " " + Quote(KORVA_FITSDK_DIR);
  for (const fs::path& f : files) command += " " + Quote(f.string());
  std::map<std::string, SdkFile> result;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return result;
  std::string text;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);

  std::istringstream lines(text);
  SdkFile* current = nullptr;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "F") {
      current = &result[line.substr(2)];
    } else if (current && kind == "M") {
      std::string timestamp, fieldList;
      uint32_t global = 0, fileIndex = 0, developerBytes = 0;
      in >> global >> timestamp >> fileIndex >> developerBytes >> fieldList;
      std::vector<int> fields;
      std::istringstream numbers(fieldList);
      for (std::string n; std::getline(numbers, n, ',');) {
        if (n != "-") fields.push_back(std::stoi(n));
      }
      if (fileIndex != 0 || !Comparable(static_cast<uint16_t>(global), developerBytes, fields)) {
        continue;
      }
      const uint32_t value = timestamp == "-" ? kNoTimestamp : std::stoul(timestamp);
      current->messages.push_back({static_cast<uint16_t>(global),
                                   ComparableTimestamp(static_cast<uint16_t>(global), value)});
    } else if (current && kind == "OK") {
      current->ok = true;
    } else if (current && kind == "E") {
      long position = -1;
      int fileIndex = 0;
      in >> position >> fileIndex;
      current->error = line;
      current->faultInLaterFile = fileIndex != 0;
      current->crcErrorInFirstFile = fileIndex == 0 && line.find("CRC error") != std::string::npos;
    }
  }
  return result;
}

struct OurFile {
  std::vector<Message> messages;
  DecodeStatus status;
};

OurFile RunOurs(const fs::path& path) {
  const std::vector<uint8_t> bytes = test::ReadFile(path);
  auto decoder = std::make_unique<FitStreamDecoder>();
  decoder->Reset();
  OurFile out{{}, DecodeStatus::Continue};
  constexpr size_t kChunk = 4096;
  for (size_t start = 0; start < bytes.size(); start += kChunk) {
    const uint32_t length = static_cast<uint32_t>(std::min(kChunk, bytes.size() - start));
    DecodeStatus status = decoder->Feed(bytes.data() + start, length);
    while (status == DecodeStatus::MessageAvailable) {
      const uint16_t global = decoder->CurrentGlobalNumber();
      const auto r = decoder->Message();
      const uint32_t timestamp = r[0] | r[1] << 8 | r[2] << 16 | static_cast<uint32_t>(r[3]) << 24;
      if (FindProfileMessage(global)) {
        out.messages.push_back({global, ComparableTimestamp(global, timestamp)});
      }
      status = decoder->Feed(bytes.data() + start, length);
    }
    out.status = status;
    if (status != DecodeStatus::Continue) break;
  }
  return out;
}

bool SdkInstalled() {
  return fs::exists(fs::path(KORVA_FITSDK_DIR) / "node_modules/@garmin/fitsdk/package.json") &&
         std::system("node --version > /dev/null 2>&1") == 0;
}

TEST(CorpusCrossCheck, MessagesMatchTheFitJavaScriptSdk) {
  const std::vector<fs::path> files = test::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "corpus absent (KORVA_CORPUS_DIR not set or not a folder)";
  if (!SdkInstalled()) {
    GTEST_SKIP() << "FIT JavaScript SDK not installed in " << KORVA_FITSDK_DIR
                 << " (node, npm or the npm registry unavailable)";
  }
  const std::map<std::string, SdkFile> sdk = RunSdk(files);
  ASSERT_EQ(sdk.size(), files.size()) << "the SDK dump did not cover every file";

  size_t compared = 0;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const SdkFile& theirs = sdk.at(path.string());
    const OurFile ours = RunOurs(path);
    const bool firstFileDecodedWhole =
        theirs.ok || theirs.faultInLaterFile || theirs.crcErrorInFirstFile;
    if (firstFileDecodedWhole) {
      EXPECT_EQ(ours.messages, theirs.messages);
      // An empty file is a whole (empty) FIT stream to the SDK; to ours the
      // data ended before a header was read.
      const DecodeStatus expected = theirs.crcErrorInFirstFile ? DecodeStatus::Error
                                    : fs::file_size(path) == 0 ? DecodeStatus::Continue
                                                               : DecodeStatus::EndOfFile;
      EXPECT_EQ(ours.status, expected);
    } else {
      // The SDK stopped early: what it delivered must be where ours starts.
      ASSERT_LE(theirs.messages.size(), ours.messages.size()) << theirs.error;
      EXPECT_TRUE(std::equal(theirs.messages.begin(), theirs.messages.end(), ours.messages.begin()))
          << theirs.error;
    }
    compared += theirs.messages.size();
  }
  RecordProperty("compared_messages", static_cast<int>(compared));
  EXPECT_GT(compared, 0u);
}

}  // namespace
}  // namespace korva
