// End-to-end: the built korva binary repairing fixture files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <filesystem>

#include "tests/cli/korva_process.h"
#include "tests/cli/mini_json.h"
#include "tests/cli/ride_fixture.h"
#include "tests/support/test_files.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

// Most checks below look for a fragment of the output rather than a whole line, since the rest of
// each stream varies.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each test gets two fresh directories. work is the current directory of every run, so relative
// paths in the arguments point into it. temp is the folder where the engine puts its temporary
// files, which lets a test spot anything left behind.
class KorvaRepairTest : public ::testing::Test {
 protected:
  // Runs the built binary with these arguments and returns its exit code and what it wrote to
  // stdout and stderr.
  KorvaRun Run(const std::vector<std::string>& args) {
    return RunKorva(args, work.path(), temp.path());
  }
  // Replaces any earlier file of that name, which later tests rely on when they restore an output
  // between passes. A subfolder in name must already exist, and the full path is returned.
  fs::path Put(const std::string& name, const Bytes& bytes) {
    WriteFile(work / name, bytes);
    return work / name;
  }
  // The engine's temporary FIT file and the report must both be gone.
  void ExpectTemporaryFolderEmpty() {
    // Each leftover entry is its own non-fatal failure naming the path, so the test goes on and
    // lists them all.
    for (const auto& entry : fs::directory_iterator(temp.path())) {
      ADD_FAILURE() << "left behind: " << entry.path();
    }
  }

  TemporaryDirectory work;
  TemporaryDirectory temp;
};

// A damaged ride goes to the default run_fixed.fit. On stdout come the log line naming source and
// destination, then the report starting at the File ID message, and last the summary. stderr is a
// pipe here rather than a terminal, so no progress bar is drawn and it stays empty.
TEST_F(KorvaRepairTest, RepairsToTheDefaultNameAndPrintsLogThenReport) {
  Put("run.fit", MakeDamagedRide(200));
  const KorvaRun run = Run({"repair", "run.fit"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists(work / "run_fixed.fit"));
  EXPECT_TRUE(Contains(run.out, "run.fit -> run_fixed.fit\n")) << run.out;
  const size_t report = run.out.find("Message 0 (0) - File ID: type=4");
  ASSERT_NE(report, std::string::npos) << run.out;
  EXPECT_TRUE(Contains(run.out, "Message 1 (20) - ")) << run.out;
  EXPECT_FALSE(Contains(run.out, "\r")) << "report lines must end in LF only";
  EXPECT_TRUE(run.out.ends_with("\n1 of 1 file repaired.\n")) << run.out;
  EXPECT_EQ(run.err, "") << "no progress bar when stderr is not a terminal";
  ExpectTemporaryFolderEmpty();
}

// The output keeps the input's subfolder and upper-case extension, and --no-report drops the
// message listing from stdout.
TEST_F(KorvaRepairTest, KeepsTheExtensionCaseAndFolderOfTheInput) {
  fs::create_directory(work / "a");
  Put("a/b.FIT", MakeRide(20));
  const KorvaRun run = Run({"repair", "a/b.FIT", "--no-report"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists(work / "a" / "b_fixed.FIT"));
  EXPECT_FALSE(Contains(run.out, "Message 0")) << "--no-report";
  ExpectTemporaryFolderEmpty();
}

// Without --force an existing output fails that file with exit 1 and keeps its bytes. With -f it
// is replaced, and repairing an intact ride gives back the same bytes, which is why the result is
// compared with MakeRide(20) itself.
TEST_F(KorvaRepairTest, RefusesAnExistingOutputUnlessForced) {
  Put("run.fit", MakeRide(20));
  const Bytes old = {'o', 'l', 'd'};
  Put("run_fixed.fit", old);
  const KorvaRun refused = Run({"repair", "run.fit"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(Contains(refused.err, "run_fixed.fit' already exists")) << refused.err;
  EXPECT_EQ(ReadFile(work / "run_fixed.fit"), old);

  const KorvaRun forced = Run({"repair", "-f", "-q", "run.fit"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(forced.out, "1 of 1 file repaired.\n") << "--quiet prints the summary alone";
  EXPECT_EQ(ReadFile(work / "run_fixed.fit"), MakeRide(20));
  ExpectTemporaryFolderEmpty();
}

// Each argument list would overwrite an input: the output named directly, through "./", through a
// symlink, or because the first input's default output is the second input. All are refused as
// usage errors before any repair starts.
TEST_F(KorvaRepairTest, RefusesARunThatWritesOverOneOfItsInputs) {
  const Bytes damaged = MakeDamagedRide(30);
  const Bytes other = MakeRide(5);
  Put("run.fit", damaged);
  Put("run_fixed.fit", other);
  fs::create_symlink("run.fit", work / "link.fit");
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"repair", "--force", "-o", "run.fit", "run.fit"},
       "the output 'run.fit' of 'run.fit' is that input file itself"},
      {{"repair", "--force", "-o", "./run.fit", "run.fit"}, "is that input file itself"},
      {{"repair", "--force", "-o", "link.fit", "run.fit"}, "is that input file itself"},
      // The first repair would replace the second input before it is read.
      {{"repair", "-f", "run.fit", "run_fixed.fit"},
       "the output 'run_fixed.fit' of 'run.fit' is the input file 'run_fixed.fit'"},
  };
  for (const auto& c : cases) {
    const KorvaRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << "a usage error";
    EXPECT_TRUE(run.err.starts_with("korva: the output '")) << run.err;
    EXPECT_TRUE(Contains(run.err, c.error)) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // After all four refusals both inputs still hold their bytes, and run_fixed.fit was never
  // repaired in turn.
  EXPECT_EQ(ReadFile(work / "run.fit"), damaged);
  EXPECT_EQ(ReadFile(work / "run_fixed.fit"), other);
  EXPECT_FALSE(fs::exists(work / "run_fixed_fixed.fit")) << "nothing was repaired";
}

// A destination that exists but is not a regular file fails that file with exit 1, not 2, even
// with --force. On Linux /dev/stdout is a symbolic link, hence the third reason.
TEST_F(KorvaRepairTest, RefusesADestinationThatIsNotARegularFile) {
  Put("run.fit", MakeRide(5));
  fs::create_directory(work / "folder.fit");
  // Makes a named pipe readable and writable by the owner; the test cannot go on without it.
  ASSERT_EQ(mkfifo((work / "pipe.fit").c_str(), 0600), 0);
  const struct {
    std::string output;
    std::string reason;
  } cases[] = {{"folder.fit", "is a directory"},
               {"pipe.fit", "is a FIFO"},
               {"/dev/stdout", "is a symbolic link"}};
  for (const auto& c : cases) {
    const KorvaRun run = Run({"repair", "--force", "-o", c.output, "run.fit"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.err, "korva: run.fit: the output '" + c.output + "' " + c.reason))
        << run.err;
  }
  // The folder and the pipe are left as they were: nothing was written into or through them.
  EXPECT_TRUE(fs::is_directory(work / "folder.fit"));
  EXPECT_TRUE(fs::is_empty(work / "folder.fit"));
  EXPECT_TRUE(fs::is_fifo(work / "pipe.fit"));
  ExpectTemporaryFolderEmpty();
}

// The first run repairs to a file to get the reference bytes. With -o -, stdout must be exactly
// those bytes, so the log, report and summary move to stderr instead of mixing into the FIT data.
TEST_F(KorvaRepairTest, DashWritesTheRepairedBytesToStandardOutputAndTextToStderr) {
  Put("run.fit", MakeDamagedRide(80));
  const KorvaRun toFile = Run({"repair", "-o", "out.fit", "run.fit"});
  ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
  const Bytes repaired = ReadFile(work / "out.fit");

  const KorvaRun run = Run({"repair", "-o", "-", "run.fit"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Bytes(run.out.begin(), run.out.end()), repaired);
  EXPECT_TRUE(Contains(run.err, "run.fit -> standard output\n")) << run.err;
  EXPECT_TRUE(Contains(run.err, "Message 0 (0) - File ID")) << "the report goes to stderr";
  EXPECT_TRUE(run.err.ends_with("\n1 of 1 file repaired.\n")) << run.err;
  EXPECT_FALSE(fs::exists(work / "run_fixed.fit"));
  ExpectTemporaryFolderEmpty();  // the private folder too

  // With --json and -o -, stdout still carries the FIT bytes, so the JSON document is read from
  // stderr, and its destination is "-".
  const KorvaRun json = Run({"repair", "--json", "-o", "-", "run.fit"});
  EXPECT_EQ(Bytes(json.out.begin(), json.out.end()), repaired);
  JsonValue doc;
  ASSERT_NO_THROW(doc = ParseJson(json.err)) << json.err;
  EXPECT_EQ(doc["files"][0]["destination"].text, "-");
  EXPECT_EQ(doc["files"][0]["result"].text, "recovered");
}

// The per-file error names the file and carries the engine's reason. The summary still counts the
// missing file as one attempted, as "0 of 1".
TEST_F(KorvaRepairTest, NamesAMissingFileWithTheEnginesReason) {
  const KorvaRun run = Run({"repair", "gone.fit"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "korva: gone.fit: ")) << run.err;
  EXPECT_TRUE(Contains(run.err, "Cannot open the file to be repaired")) << run.err;
  EXPECT_FALSE(fs::exists(work / "gone_fixed.fit"));
  EXPECT_TRUE(run.out.ends_with("0 of 1 file repaired.\n")) << run.out;
  ExpectTemporaryFolderEmpty();
}

TEST_F(KorvaRepairTest, EngineMessagesFollowLangOrElseTheLocale) {
  // Runs with extra environment entries and returns only the first line of stderr, which is the
  // error about gone.fit.
  const auto errorLine = [&](const std::vector<std::string>& args,
                             const std::vector<std::string>& locale) {
    const KorvaRun run = RunKorva(args, work.path(), temp.path(), locale);
    EXPECT_EQ(run.exitCode, 1);
    return run.err.substr(0, run.err.find('\n'));
  };
  const std::string english = errorLine({"repair", "gone.fit"}, {});
  const std::string german = errorLine({"repair", "--lang", "de", "gone.fit"}, {});
  EXPECT_NE(german, english);
  EXPECT_TRUE(german.starts_with("korva: gone.fit: ")) << german;
  // 0x0407 and 1031 are the same number in hex and decimal, and both must pick the same language
  // as "de".
  EXPECT_EQ(errorLine({"repair", "--lang=0x0407", "gone.fit"}, {}), german);
  EXPECT_EQ(errorLine({"repair", "--lang", "1031", "gone.fit"}, {}), german);
  EXPECT_EQ(errorLine({"repair", "gone.fit"}, {"LANG=de_DE.UTF-8"}), german);
  // LC_ALL takes precedence over LANG, and an explicit --lang takes precedence over both.
  EXPECT_EQ(errorLine({"repair", "gone.fit"}, {"LC_ALL=en_US.UTF-8", "LANG=de_DE.UTF-8"}), english);
  EXPECT_EQ(errorLine({"repair", "--lang", "en", "gone.fit"}, {"LANG=de_DE.UTF-8"}), english);
}

// Four inputs: an intact ride, a missing file, 3000 bytes of 0xA5 holding no FIT structure, and a
// damaged ride. The run goes on past both failures, writes both outputs, exits 1 and sums up as 2
// of 4.
TEST_F(KorvaRepairTest, KeepsGoingPastFailuresAndSumsUp) {
  Put("one.fit", MakeRide(10));
  Put("noise.fit", Bytes(3000, 0xA5));
  Put("two.fit", MakeDamagedRide(100));
  const KorvaRun run = Run({"repair", "one.fit", "gone.fit", "noise.fit", "two.fit"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(fs::exists(work / "one_fixed.fit"));
  EXPECT_TRUE(fs::exists(work / "two_fixed.fit"));
  EXPECT_TRUE(Contains(run.err, "korva: gone.fit: ")) << run.err;
  EXPECT_TRUE(Contains(run.err, "korva: noise.fit: ")) << run.err;
  EXPECT_TRUE(Contains(run.out, "two.fit -> two_fixed.fit")) << run.out;
  EXPECT_TRUE(run.out.ends_with("\n2 of 4 files repaired.\n")) << run.out;
  ExpectTemporaryFolderEmpty();
}

TEST_F(KorvaRepairTest, RepairsDeeplyUnlessStandardIsAsked) {
  // A ride damaged in the middle: deep recovery reads on past the zeroed
  // stretch by the file's own framing, the standard repair does not.
  Put("run.fit", MakeDamagedRide(200));
  // Repairs in the given mode to a named output and returns the bytes written.
  const auto repaired = [&](const std::vector<std::string>& mode, const std::string& output) {
    std::vector<std::string> args = {"repair", "-q", "--no-report", "-o", output, "run.fit"};
    // The mode flags go in at position 1, right after the "repair" subcommand.
    args.insert(args.begin() + 1, mode.begin(), mode.end());
    const KorvaRun run = Run(args);
    EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(args) << run.err;
    return ReadFile(work / output);
  };
  const Bytes byDefault = repaired({}, "default.fit");
  // Deep recovery is the default, so both outputs match byte for byte, while the standard repair
  // keeps less of the file.
  EXPECT_EQ(repaired({"--deep"}, "deep.fit"), byDefault);
  EXPECT_NE(repaired({"--standard"}, "standard.fit"), byDefault);
  ExpectTemporaryFolderEmpty();
}

// In both modes, the intact file must report its full size, nothing skipped, intact true, and as
// many messages as its count. The damaged file must report some but under half of its bytes
// skipped, in one or more stretches.
TEST_F(KorvaRepairTest, SaysWhatEachRepairKeptAndLost) {
  const Bytes intact = MakeRide(20);
  const Bytes damaged = MakeDamagedRide(200);
  Put("intact.fit", intact);
  Put("damaged.fit", damaged);
  for (const char* mode : {"--deep", "--standard"}) {
    SCOPED_TRACE(mode);
    const KorvaRun run =
        Run({"repair", mode, "--force", "--json", "--no-report", "intact.fit", "damaged.fit"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    JsonValue doc;
    ASSERT_NO_THROW(doc = ParseJson(run.out)) << run.out;

    const JsonValue& whole = doc["files"][0]["recovery"];
    ASSERT_EQ(whole.kind, JsonValue::Kind::kObject) << run.out;
    EXPECT_EQ(whole["sourceBytes"].number, static_cast<double>(intact.size()));
    EXPECT_EQ(whole["skippedBytes"].number, 0);
    EXPECT_TRUE(whole["intact"].boolean);
    EXPECT_EQ(whole["messages"].number, doc["files"][0]["count"].number);
    EXPECT_EQ(whole["statement"].text,
              "Recovered " + std::to_string(static_cast<int>(whole["messages"].number)) +
                  " messages. The file was intact.");

    const JsonValue& cut = doc["files"][1]["recovery"];
    ASSERT_EQ(cut.kind, JsonValue::Kind::kObject) << run.out;
    EXPECT_EQ(cut["sourceBytes"].number, static_cast<double>(damaged.size()));
    EXPECT_FALSE(cut["intact"].boolean);
    // The broken header and the cut-off end at least went into no message.
    EXPECT_GT(cut["skippedBytes"].number, 0);
    // Under half keeps off the "Most of the file could not be recovered." ending, which MostlyLost
    // turns on from exactly half.
    EXPECT_LT(cut["skippedBytes"].number, cut["sourceBytes"].number / 2);
    EXPECT_GE(cut["skippedStretches"].number, 1);
    EXPECT_FALSE(cut["partlyRecovered"].boolean);
    EXPECT_EQ(cut["messages"].number, doc["files"][1]["count"].number);
    EXPECT_TRUE(cut["statement"].text.starts_with(
        "Recovered " + std::to_string(static_cast<int>(cut["messages"].number)) +
        " messages; skipped "))
        << cut["statement"].text;
  }
  // The text output carries the same sentence after each file's log.
  const KorvaRun text = Run({"repair", "--force", "--no-report", "intact.fit"});
  // In text output the statement is followed by a blank line and then the summary.
  EXPECT_TRUE(Contains(text.out, " messages. The file was intact.\n\n1 of 1 file repaired.\n"))
      << text.out;
  ExpectTemporaryFolderEmpty();
}

// Three inputs: a name with a space and quotes, to test JSON string escaping; a missing file; and
// ok.fit, whose default output already exists, so without --force it is skipped. The missing file
// makes the exit code 1.
TEST_F(KorvaRepairTest, JsonIsOneDocumentDescribingEveryFile) {
  Put("run \"1\".fit", MakeDamagedRide(50));
  Put("ok.fit", MakeRide(5));
  // A one-byte file is enough to make ok_fixed.fit exist.
  Put("ok_fixed.fit", {1});
  // The standard repair, whose count the layout below derives.
  const KorvaRun run =
      Run({"repair", "--standard", "--json", "run \"1\".fit", "gone.fit", "ok.fit"});
  EXPECT_EQ(run.exitCode, 1);
  JsonValue doc;
  ASSERT_NO_THROW(doc = ParseJson(run.out)) << run.out;

  const JsonValue& repaired = doc["files"][0];
  EXPECT_EQ(repaired["source"].text, "run \"1\".fit");
  EXPECT_EQ(repaired["destination"].text, "run \"1\"_fixed.fit");
  EXPECT_EQ(repaired["result"].text, "recovered");
  // The count is MSG_FINISHED's, the same the engine's last log line tells.
  const std::string count = std::to_string(static_cast<int>(repaired["count"].number));
  // Derived from the fixture: two definitions, the file_id message, records 0
  // to 22 (the last reaches into the zeroed stretch at 436), then 12 messages
  // read from there on by the two local types' lengths, until the byte at 620
  // names no defined type.
  EXPECT_EQ(repaired["count"].number, 2 + 1 + 23 + 12);
  ASSERT_FALSE(repaired["log"].items.empty());
  // The engine's last log line states the count followed by a period.
  EXPECT_TRUE(Contains(repaired["log"].items.back().text, count + ".")) << run.out;
  EXPECT_TRUE(Contains(repaired["report"].text, "Message 0 (0) - File ID")) << run.out;

  const JsonValue& missing = doc["files"][1];
  EXPECT_EQ(missing["result"].text, "failed");
  ASSERT_FALSE(missing["errors"].items.empty());
  // A file that failed has a JSON null report rather than an empty string.
  EXPECT_EQ(missing["report"].kind, JsonValue::Kind::kNull);

  // A skipped file is still listed, and the summary counts all three files but only one recovered.
  EXPECT_EQ(doc["files"][2]["result"].text, "skipped");
  EXPECT_EQ(doc["files"].items.size(), 3u);
  EXPECT_EQ(doc["summary"]["files"].number, 3);
  EXPECT_EQ(doc["summary"]["recovered"].number, 1);
  ExpectTemporaryFolderEmpty();
}

// 30,000 messages give about 300 counting lines. The JSON log keeps 201 entries: 100 lines, a "(N
// more lines not shown)" marker at index 100, and 100 more ending with the final count.
TEST_F(KorvaRepairTest, KeepsTheFirstAndLastLogLinesOfALongRepair) {
  // The engine counts every hundred messages in a line of its own.
  Put("long.fit", MakeRide(30'000));
  const KorvaRun run = Run({"repair", "--json", "--no-report", "long.fit"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  JsonValue doc;
  ASSERT_NO_THROW(doc = ParseJson(run.out));
  const JsonValue& file = doc["files"][0];
  ASSERT_EQ(file["log"].items.size(), 201u);
  EXPECT_EQ(file["log"].items[0].text, "Analyzing the source file ...");
  EXPECT_TRUE(file["log"].items[100].text.ends_with(" more lines not shown)"))
      << file["log"].items[100].text;
  const std::string count = std::to_string(static_cast<int>(file["count"].number));
  EXPECT_TRUE(Contains(file["log"].items.back().text, count + ".")) << "the final count stays";
}

// Pseudo-random bytes: nothing a scanner could take for FIT structures quickly.
Bytes Noise(size_t size) {
  // A 32-bit xorshift generator with shifts 13, 17 and 5. Each byte is the low byte of the state.
  Bytes bytes(size);
  // The seed must not be zero, since xorshift stays at zero forever. A fixed seed gives the same
  // bytes on every run.
  uint32_t state = 2463534242u;
  for (uint8_t& b : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    b = static_cast<uint8_t>(state);
  }
  return bytes;
}

TEST_F(KorvaRepairTest, CtrlCStopsTheRepairCleanlyAndSkipsTheRest) {
  // A ride behind a long stretch of noise: a scan that ignored the stop
  // request would reach it and recover it.
  Bytes big = Noise(64u << 20);
  const Bytes ride = MakeRide(50);
  big.insert(big.end(), ride.begin(), ride.end());
  Put("big.fit", big);
  Put("next.fit", MakeRide(5));
  // Runs in the background, so the test can signal the process while it works.
  KorvaProcess korva({"repair", "big.fit", "next.fit"}, work.path(), temp.path());
  // The engine's temporary file shows that the scan has begun.
  for (int i = 0; i < 10000 && fs::is_empty(temp.path()); ++i) usleep(1000);
  korva.Signal(SIGINT);
  const KorvaRun run = korva.Wait();
  // 130 is 128 plus SIGINT's number 2, the status a shell shows for a process stopped by Ctrl-C.
  EXPECT_EQ(run.exitCode, 130) << "a clean stop that tells the shell it was interrupted";
  EXPECT_TRUE(Contains(run.err, "korva: big.fit: stopped by the user")) << run.err;
  // The stop ends the whole run: next.fit is never opened, not even reported as skipped.
  EXPECT_FALSE(Contains(run.err, "next.fit")) << "the next file is not begun: " << run.err;
  EXPECT_FALSE(fs::exists(work / "next_fixed.fit"));
  EXPECT_TRUE(run.out.ends_with("0 of 2 files repaired (stopped by the user).\n")) << run.out;
  ExpectTemporaryFolderEmpty();
}

// True once the progress bar has gone back: the scan is over and the writer,
// which stops between messages and would deliver what it has, has begun.
bool WriterHasBegun(const std::string& terminal) {
  // Reads the digits just before each '%' in order and returns true the first time a percentage is
  // lower than the one before. For "…97% … 100% … 3%" that happens at 3. A '%' with no digits in
  // front is ignored.
  int last = -1;
  for (size_t end = terminal.find('%'); end != std::string::npos;
       end = terminal.find('%', end + 1)) {
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(terminal[begin - 1]))) --begin;
    if (begin == end) continue;
    const int percent = std::stoi(terminal.substr(begin, end - begin));
    if (percent < last) return true;
    last = percent;
  }
  return false;
}

// Stops each run while the standard repair is writing. With --force set, an existing output must
// still come through byte for byte, and the run must not report success.
TEST_F(KorvaRepairTest, AStopNeverReplacesAnExistingOutputNorPassesForSuccess) {
  // Valid FIT data all through (two files in a chain): a stop finds plenty
  // recovered already.
  Bytes big = MakeRide(1'300'000);
  // Appends the ride to itself, so the file holds two complete copies one after the other.
  big.insert(big.end(), big.begin(), big.end());
  Put("big.fit", big);
  big.clear();
  Put("next.fit", MakeRide(5));
  const Bytes old = MakeRide(3);
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "text");
    // Puts the old output back before each pass, so both passes start from the same file.
    Put("big_fixed.fit", old);
    // The standard repair: its writer begins after the scan, which the
    // progress bar shows going back.
    std::vector<std::string> args = {"repair", "--standard", "--force", "big.fit", "next.fit"};
    if (json) args.push_back("--json");
    // stderr is attached to a terminal so the progress bar is drawn, and WaitForTerminal watches
    // what it shows.
    KorvaProcess korva(args, work.path(), temp.path(), {}, /*stderrOnTerminal=*/true);
    EXPECT_TRUE(korva.WaitForTerminal(WriterHasBegun));
    korva.Signal(SIGINT);
    const KorvaRun run = korva.Wait();
    EXPECT_EQ(run.exitCode, 130);
    EXPECT_EQ(ReadFile(work / "big_fixed.fit"), old) << "byte for byte";
    EXPECT_FALSE(fs::exists(work / "next_fixed.fit"));
    EXPECT_TRUE(Contains(run.err, "korva: big.fit: stopped by the user")) << run.err;
    if (json) {
      JsonValue doc;
      ASSERT_NO_THROW(doc = ParseJson(run.out)) << run.out;
      // stopped must be a real JSON boolean, not just some value that reads as true.
      EXPECT_EQ(doc["stopped"].kind, JsonValue::Kind::kBool);
      EXPECT_TRUE(doc["stopped"].boolean);
      ASSERT_EQ(doc["files"].items.size(), 1u) << "the next file is not begun";
      EXPECT_EQ(doc["files"][0]["result"].text, "stopped");
      // The summary counts both inputs, even though only one was begun and none recovered.
      EXPECT_EQ(doc["summary"]["files"].number, 2);
      EXPECT_EQ(doc["summary"]["recovered"].number, 0);
    } else {
      // In text mode no "… repaired." summary line appears; the stop is said instead.
      EXPECT_FALSE(Contains(run.out, "repaired.\n")) << run.out;
      EXPECT_TRUE(Contains(run.out, "(stopped by the user)")) << run.out;
    }
    ExpectTemporaryFolderEmpty();
  }
}

// Without --force, a file that appears at the output path after the existence check but before the
// repair ends is not overwritten. The repair fails for that file with exit 1.
TEST_F(KorvaRepairTest, WithoutForceAFileThatAppearsDuringTheRepairIsKept) {
  Put("big.fit", MakeRide(1'300'000));
  KorvaProcess korva({"repair", "--no-report", "big.fit"}, work.path(), temp.path(), {},
                     /*stderrOnTerminal=*/true);
  // The check for an existing output is over once the engine reports progress.
  EXPECT_TRUE(korva.WaitForTerminal(
      [](const std::string& shown) { return shown.find('%') != std::string::npos; }));
  const Bytes theirs = {'t', 'h', 'e', 'i', 'r', 's'};
  Put("big_fixed.fit", theirs);
  const KorvaRun run = korva.Wait();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ReadFile(work / "big_fixed.fit"), theirs);
  EXPECT_TRUE(Contains(run.err, "korva: big.fit: ")) << run.err;
  EXPECT_TRUE(run.out.ends_with("0 of 1 file repaired.\n")) << run.out;
}

// Each argument list is a usage error: no arguments, no input, -o with two inputs, an unknown
// command, an unknown option, an unknown language, and two conflicting modes. Each exits 2 with
// nothing on stdout and a hint on stderr, and no output file appears.
TEST_F(KorvaRepairTest, UsageErrorsExitWithTwoBeforeTouchingAnyFile) {
  Put("a.fit", MakeRide(5));
  Put("b.fit", MakeRide(5));
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"repair"},
      {"repair", "-o", "x.fit", "a.fit", "b.fit"},
      {"mend", "a.fit"},
      {"repair", "--frobnicate", "a.fit"},
      {"repair", "--lang", "xx_YY", "a.fit"},
      {"repair", "--standard", "--deep", "a.fit"},
  };
  for (const auto& args : cases) {
    const KorvaRun run = Run(args);
    EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Contains(run.err, "Try 'korva --help'")) << run.err;
  }
  EXPECT_FALSE(fs::exists(work / "x.fit"));
  EXPECT_FALSE(fs::exists(work / "a_fixed.fit"));
}

// Help and version go to stdout with exit 0, unlike usage errors, which go to stderr.
TEST_F(KorvaRepairTest, HelpAndVersionGoToStdout) {
  const KorvaRun help = Run({"-h"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: korva repair")) << help.out;
  const KorvaRun version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.out.starts_with("korva ")) << version.out;
}

}  // namespace
}  // namespace korva::test
