/*
 * Drives WriteReport over FIT files built in memory and checks the report text line for line. The
 * report has one line per message with the fields it describes, an extra restated line after an
 * Activity, a closing sentence chosen by the final status, a length limit, and numbers written the
 * same way in any process locale. Report writes the built bytes to a temporary file, runs
 * WriteReport on it, and returns both the text written and the status. A fixture then runs
 * CFITDecoder::DecodeToLog with real paths and descriptors. It checks the CRLF output, the user
 * message sent when the FIT file cannot be opened, and the FileError raised when the report cannot
 * be written in full.
 */
#include "engine/report/report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/messages/communicator.h"
#include "engine/messages/errors.h"
#include "tests/support/fit_builder.h"
#include "tests/support/test_files.h"

namespace korva {
namespace {

using test::Bytes;
using test::FitBuilder;
using test::Join;
using test::U16;
using test::U32;

// These are the base type bytes passed to FitBuilder::Definition, named by the width of their
// values.
constexpr uint8_t kEnum = 0x00, kU8 = 0x02, kU16 = 0x84, kU32 = 0x86, kByte = 0x0D;

struct ReportResult {
  std::string text;
  int status;
};

ReportResult Report(const Bytes& fit, const char* lineEnd = "\r\n",
                    uint64_t maxBytes = kMaxReportBytes) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  // An empty input leaves the temporary file empty, so WriteReport meets end of file at once, as
  // in the "empty" case.
  if (!fit.empty()) std::fwrite(fit.data(), 1, fit.size(), in);
  std::rewind(in);
  const int status = WriteReport(in, out, lineEnd, maxBytes);
  // The string is sized from the output position after writing and then cut down to the count
  // fread actually returns.
  std::string text(static_cast<size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  text.resize(std::fread(text.data(), 1, text.size(), out));
  std::fclose(in);
  std::fclose(out);
  return {text, status};
}

// The definition leaves out field 1, num_sessions, so the report prints it as 65535 and then adds
// a "Restored num_sessions=1" line.
FitBuilder& ActivityWithoutNumSessions(FitBuilder& b, uint8_t local) {
  return b.Definition(local, 34, {{253, 4, kU32}, {2, 1, kEnum}, {3, 1, kEnum}, {4, 1, kEnum}})
      .Data(local, Join({U32(900), {0, 26, 1}}));
}

FitBuilder& RecordWithSpeedDistance(FitBuilder& b, uint32_t timestamp, Bytes speedDistance) {
  // Each call defines local type 1 again, so later Data(1, ...) calls reuse this record layout.
  b.Definition(1, 20, {{253, 4, kU32}, {8, 3, kByte}});
  return b.Data(1, Join({U32(timestamp), speedDistance}));
}

// Bytes of compressed_speed_distance for a speed (1/100 m/s) and 12-bit distance (1/16 m).
Bytes SpeedDistance(uint32_t speed, uint32_t distance) {
  // The 12-bit speed and 12-bit distance are packed into three bytes, low bits first; speed 250
  // with distance 4000 (0xFA0) gives 0xFA, 0x00, 0xFA. Distance bits above 12 are dropped.
  return {static_cast<uint8_t>(speed),
          static_cast<uint8_t>((speed >> 8 & 0x0F) | (distance & 0x0F) << 4),
          static_cast<uint8_t>(distance >> 4)};
}

TEST(ContentReport, WorkedExampleLineForLine) {
  FitBuilder b;
  b.Definition(0, 0, {{0, 1, kEnum}}).Data(0, {4});
  // 0x03E8 is speed 1000, which prints as 10.00m/s; the distance is 0, which prints as 0.000m.
  RecordWithSpeedDistance(b, 500, {0xE8, 0x03, 0x00});
  ActivityWithoutNumSessions(b, 2);
  const ReportResult r = Report(b.Build());
  // 3 is the status every successful decode in these tests returns.
  EXPECT_EQ(r.status, 3);
  // The absent file_id field number prints as its invalid value, 65535. Note that the Record line
  // spaces "speed = " while other fields are written as "name=value".
  EXPECT_EQ(r.text,
            "Message 0 (0) - File ID: type=4, number=65535\r\n"
            "Message 1 (20) - Record: timestamp=500, speed = 10.00m/s, distance = 0.000m\r\n"
            "Message 2 (34) - Activity: timestamp=900, type=0, event=26, event_type=1, "
            "num_sessions=65535\r\n"
            "Restored num_sessions=1 - Activity: timestamp=900, type=0, event=26, event_type=1, "
            "num_sessions=1\r\n"
            "\r\nFile decoded successfully.");
}

TEST(ContentReport, MessageLinesByType) {
  struct Case {
    const char* name;
    FitBuilder file;
    std::string lines;
  };
  // Each case gets its own FitBuilder, made by running its build lambda on a fresh builder.
  auto make = [](auto build) {
    FitBuilder b;
    build(b);
    return b;
  };
  const Case cases[] = {
      {"file_id", make([](FitBuilder& b) {
         b.Definition(0, 0, {{0, 1, kEnum}, {5, 2, kU16}}).Data(0, Join({{4}, U16(7)}));
       }),
       "Message 0 (0) - File ID: type=4, number=7\n"},
      {"user_profile_weight", make([](FitBuilder& b) {
         // The stored 705 is in tenths, so it prints as 70.5kg.
         b.Definition(0, 3, {{4, 2, kU16}}).Data(0, U16(705));
       }),
       "Message 0 (3) - User Profile: weight=70.5kg\n"},
      {"user_profile_without_weight", make([](FitBuilder& b) {
         // Without field 4, the invalid value 65535 is still scaled and printed, as 6553.5kg.
         b.Definition(0, 3, {{1, 1, kEnum}}).Data(0, {1});
       }),
       "Message 0 (3) - User Profile: weight=6553.5kg\n"},
      {"timestamped_summaries", make([](FitBuilder& b) {
         for (uint16_t global : {18, 19, 21, 23}) {
           b.Definition(0, global, {{253, 4, kU32}}).Data(0, U32(1000 + global));
         }
       }),
       "Message 0 (18) - Session: timestamp=1018\n"
       "Message 1 (19) - Lap: timestamp=1019\n"
       "Message 2 (21) - Event: timestamp=1021\n"
       "Message 3 (23) - Device Info: timestamp=1023\n"},
      {"record_without_speed_distance", make([](FitBuilder& b) {
         b.Definition(0, 20, {{253, 4, kU32}, {3, 1, kU8}}).Data(0, Join({U32(5), {80}}));
         // When field 8 is all 0xFF, or missing as in the first message here, the speed and
         // distance are left off the line.
         RecordWithSpeedDistance(b, 6, {0xFF, 0xFF, 0xFF});
       }),
       "Message 0 (20) - Record: timestamp=5\nMessage 1 (20) - Record: timestamp=6\n"},
      {"absent_timestamp", make([](FitBuilder& b) {
         // With field 253 absent, the timestamp prints as 4294967295.
         b.Definition(0, 19, {{254, 2, kU16}}).Data(0, U16(1));
       }),
       "Message 0 (19) - Lap: timestamp=4294967295\n"},
      {"known_but_not_described", make([](FitBuilder& b) {
         // Global 101 is in the profile, but the report has no description for it and prints
         // Unknown.
         b.Definition(0, 101, {{253, 4, kU32}}).Data(0, U32(1));
       }),
       "Message 0 (101) - Unknown\n"},
      {"unknown_type", make([](FitBuilder& b) {
         b.Definition(0, 65280, {{0, 1, kU8}}).Data(0, {1});
         // Only this second message appears, and it is numbered 0: the 65280 message above
         // produces no line and takes no number.
         b.Definition(1, 65281, {{0, 1, kU8}}, false, {{0, 2, 0}}).Data(1, {1, 2, 3});
       }),
       "Message 0 (65281) - Unknown\n"},
      {"activity_with_num_sessions", make([](FitBuilder& b) {
         // With num_sessions present, the restored line keeps the value 3 even though its prefix
         // says 1; the absent enum fields print 255.
         b.Definition(0, 34, {{253, 4, kU32}, {1, 2, kU16}}).Data(0, Join({U32(9), U16(3)}));
       }),
       "Message 0 (34) - Activity: timestamp=9, type=255, event=255, event_type=255, "
       "num_sessions=3\n"
       "Restored num_sessions=1 - Activity: timestamp=9, type=255, event=255, event_type=255, "
       "num_sessions=3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportResult r = Report(c.file.Build(), "\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.text, c.lines + "\nFile decoded successfully.");
  }
}

TEST(ContentReport, RecordDistanceAccumulatesOverTheRollover) {
  FitBuilder b;
  RecordWithSpeedDistance(b, 1, SpeedDistance(250, 4000));
  // The distance rolls over at 4096: 100 − 4000 wraps to 196, and 196/16 adds 12.25 m to 250.000,
  // giving 262.250m.
  b.Data(1, Join({U32(2), SpeedDistance(0, 100)}));  // 100 - 4000 wraps to 196
  const std::string expected =
      "Message 0 (20) - Record: timestamp=1, speed = 2.50m/s, distance = 250.000m\n"
      "Message 1 (20) - Record: timestamp=2, speed = 0.00m/s, distance = 262.250m\n"
      "\nFile decoded successfully.";
  EXPECT_EQ(Report(b.Build(), "\n").text, expected);
  // A second report in the same process starts from zero again.
  EXPECT_EQ(Report(b.Build(), "\n").text, expected);
}

TEST(ContentReport, ClosingTextFollowsTheFinalStatus) {
  FitBuilder b;
  b.Definition(0, 0, {{0, 1, kEnum}}).Data(0, {4});
  const Bytes good = b.Build();
  Bytes wrongCrc = good;
  // The message line is still printed before the closing check fails, so lines come out as they
  // are decoded.
  wrongCrc.back() ^= 0xFF;
  Bytes notFit = good;
  notFit[8] = 'X';
  const std::string line = "Message 0 (0) - File ID: type=4, number=65535\n";
  struct Case {
    const char* name;
    Bytes fit;
    int status;
    std::string text;
  };
  const Case cases[] = {
      {"empty", {}, 0, "\nUnexpected end of file."},
      {"truncated", Bytes(good.begin(), good.end() - 2), 0, line + "\nUnexpected end of file."},
      {"wrong_crc", wrongCrc, 2, line + "\nError decoding file."},
      {"protocol", FitBuilder(14, 0x31).Build(), 4, "\nProtocol version not supported."},
      {"not_fit", notFit, 5, "\nFile is not FIT."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportResult r = Report(c.fit, "\n");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.text, c.text);
  }
}

// Selects a locale whose decimal separator is a comma, compiling one into
// `dir` when none is installed; false when that is not possible.
bool UseDecimalCommaLocale(const std::filesystem::path& dir) {
  // An installed locale is tried first; failing that, localedef compiles one into dir and LOCPATH
  // points setlocale at it.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
  const std::string command =
      "localedef -i de_DE -f UTF-8 -c '" + (dir / "de_DE.UTF-8").string() + "' > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", dir.c_str(), 1);
  const bool ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  // LOCPATH is removed only after setlocale has loaded the locale, which stays in force for the
  // process.
  unsetenv("LOCPATH");
  return ok;
}

TEST(ContentReport, NumbersIgnoreTheProcessLocale) {
  // The name is copied, because a later setlocale call may overwrite the string it returns.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  test::TemporaryDirectory dir;
  if (!UseDecimalCommaLocale(dir.path())) {
    GTEST_SKIP() << "no locale with a decimal comma is installed or can be compiled";
  }
  char probe[16];
  // The probe is formatted while the comma locale is in force; it is checked only after the locale
  // is restored, so a failed check cannot leave the process in that locale.
  std::snprintf(probe, sizeof probe, "%.1f", 70.5);
  FitBuilder b;
  b.Definition(0, 3, {{4, 2, kU16}}).Data(0, U16(705));
  // Distance 40/16 gives 2.500m and speed 250 gives 2.50m/s; both must keep a point despite the
  // locale.
  RecordWithSpeedDistance(b, 1, SpeedDistance(250, 40));
  const std::string text = Report(b.Build(), "\n").text;
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_STREQ(probe, "70,5") << "the locale in force should use a decimal comma";
  EXPECT_NE(text.find("weight=70.5kg"), std::string::npos) << text;
  EXPECT_NE(text.find("speed = 2.50m/s, distance = 2.500m"), std::string::npos) << text;
}

// Collects what the engine tells its caller.
struct Calls {
  std::vector<std::pair<int32_t, std::u16string>> texts;
  // user carries the Calls pointer handed to CCommunicator, and wparam carries the text, which is
  // copied at once.
  static int32_t Callback(int32_t msg, uintptr_t wparam, uintptr_t user) {
    reinterpret_cast<Calls*>(user)->texts.emplace_back(
        msg, std::u16string(reinterpret_cast<const char16_t*>(wparam)));
    return 0;
  }
};

std::u16string Wide(const std::filesystem::path& p) {
  return p.u16string();
}

// A file of tiny messages makes a report many times its size: past its
// limit the report ends with a note instead of filling the disk.
TEST(ContentReport, StopsWithANoteOnceItPassesItsLimit) {
  FitBuilder b;
  b.Definition(0, 21, {{253, 4, kU32}});
  // Each event line is about 40 bytes, so 5000 messages make roughly 200000 bytes, far past the
  // 20000 passed below.
  for (uint32_t i = 0; i < 5000; ++i) b.Data(0, U32(1000 + i));
  const ReportResult whole = Report(b.Build());
  EXPECT_NE(whole.text.find("File decoded successfully."), std::string::npos);
  const ReportResult cut = Report(b.Build(), "\n", 20000);
  const std::string note =
      "The report ends here: it reached its limit of 20000 bytes before the end of the file.";
  ASSERT_GE(cut.text.size(), note.size());
  EXPECT_EQ(cut.text.substr(cut.text.size() - note.size()), note);
  // Checked every 1024 messages: the report passes its limit by at most that many lines.
  EXPECT_LT(cut.text.size(), 20000u + 1024u * 40u);
  // rfind with position 0 tests whether the text starts with that line: the report begins normally
  // before it is cut.
  EXPECT_EQ(cut.text.rfind("Message 0 (21) - Event: timestamp=1000\n", 0), 0u);
}

class DecodeToLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FitBuilder b;
    b.Definition(0, 0, {{0, 1, kEnum}}).Data(0, {4});
    // Each test gets a one-message FIT file in its own temporary directory.
    test::WriteFile(dir_ / "in.fit", b.Build());
  }
  // The report goes into a file the caller reserved and holds open.
  bool Run(const std::filesystem::path& fit, int reportFd) {
    CCommunicator channel(&Calls::Callback, reinterpret_cast<uintptr_t>(&calls_));
    // "the report" is the name DecodeToLog uses for the report in errors, as the full-disk test
    // checks.
    return CFITDecoder().DecodeToLog(Wide(fit), reportFd, u"the report", channel);
  }
  int Reserve(const std::filesystem::path& report) {
    // O_EXCL makes the call fail, returning -1, if the file already exists.
    return open(report.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  test::TemporaryDirectory dir_;
  Calls calls_;
};

TEST_F(DecodeToLogTest, WritesTheReportWithCrLf) {
  const int fd = Reserve(dir_ / "out.log");
  EXPECT_TRUE(Run(dir_ / "in.fit", fd));
  close(fd);
  // A successful run sends nothing to the caller.
  EXPECT_TRUE(calls_.texts.empty());
  const Bytes bytes = test::ReadFile(dir_ / "out.log");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "Message 0 (0) - File ID: type=4, number=65535\r\n\r\nFile decoded successfully.");
}

TEST_F(DecodeToLogTest, FitFileThatCannotBeOpenedIsToldToTheUser) {
  const int fd = Reserve(dir_ / "out.log");
  EXPECT_FALSE(Run(dir_ / "missing.fit", fd));
  close(fd);
  ASSERT_EQ(calls_.texts.size(), 1u);
  EXPECT_EQ(calls_.texts[0].first, MSG_USER_MESSAGE);
  EXPECT_EQ(calls_.texts[0].second, u"Error opening FIT file.");
  // When the FIT file cannot be opened, nothing is written to the report.
  EXPECT_TRUE(test::ReadFile(dir_ / "out.log").empty());
}

TEST_F(DecodeToLogTest, ReportThatCannotBeWrittenWholeRaisesInsteadOfPassingForDone) {
  // Writes to /dev/full fail with ENOSPC, so DecodeToLog must raise a FileError and not return
  // normally.
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  try {
    Run(dir_ / "in.fit", full);
    ADD_FAILURE() << "a report lost to a full disk passed for written";
  } catch (const FileError& error) {
    EXPECT_EQ(error.cause(), FileErrorCause::kDiskFull);
    EXPECT_EQ(error.path(), u"the report");
  }
  close(full);
}

}  // namespace
}  // namespace korva
