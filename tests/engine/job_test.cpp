// The repair job as a caller sees it: message order, errors, files left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fit_builder.h"
#include "tests/support/fit_checks.h"
#include "tests/support/repair_runner.h"
#include "tests/support/test_files.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

// Builds a FIT image with a 14-byte header, one 12-byte definition of local type 0 with a 4-byte
// and a 1-byte field, data messages of 6 bytes each (header byte plus 5 payload bytes) and the
// trailing CRC. With the default 3 records that is 14 + 12 + 18 + 2 = 46 bytes and 4 messages.
// Record i stores i in both fields, so the same count always yields the same bytes, and tests can
// compare output against a fresh SmallFile().
Bytes SmallFile(int records = 3) {
  FitBuilder fit;
  fit.Definition(0, 20, {{253, 4, 0x86}, {3, 1, 0x02}});
  for (int i = 0; i < records; ++i)
    fit.Data(0, Join({U32(static_cast<uint32_t>(i)), {static_cast<uint8_t>(i)}}));
  return fit.Build();
}

// Lists the entry names of one folder, not recursing. They are sorted because directory_iterator
// gives no fixed order, and tests compare these lists to prove which files a run left behind.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets its own folder for source and destination, plus tmp_, from whose path the
// expected report and staging names (KORVA*.LOG, KORVA*.FIT) are built.
class JobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = dir_ / "ride.fit";
    destination_ = dir_ / "ride_fixed.fit";
  }
  TemporaryDirectory dir_;
  ScopedTempDirEnv tmp_;
  fs::path source_, destination_;
};

TEST_F(JobTest, NormalRunSendsItsMessagesInOrderAndLeavesOnlyTheReport) {
  WriteFile(source_, SmallFile());
  const RepairRun run = RunRepairEntry(source_, destination_);
  // A result of 1 marks a run that delivered a destination; every failing or empty run below
  // expects 0.
  ASSERT_EQ(run.result, 1);
  ASSERT_GE(run.messages.size(), 2u);
  // Progress 0 comes before MSG_START, yet the sequence checked next has no progress entries, so
  // Sequence(false) leaves progress messages out.
  EXPECT_EQ(run.messages[0].msg, MSG_PROGRESS);
  EXPECT_EQ(run.messages[0].number, 0u);
  EXPECT_EQ(run.messages[1].msg, MSG_START);
  EXPECT_EQ(run.messages[1].text, source_.string());
  EXPECT_EQ(run.Sequence(false),
            (std::vector<int32_t>{MSG_START, MSG_LOG_LINE, MSG_LOG_LINE, MSG_REPORT_READY,
                                  MSG_RECOVERY_SUMMARY, MSG_FINISHED}));
  EXPECT_EQ(run.Texts(MSG_LOG_LINE),
            (std::vector<std::string>{"Analyzing the source file ...",
                                      "Total count of recovered messages: 4."}));
  // The last message is progress 100, sent after MSG_FINISHED.
  EXPECT_EQ(run.messages.back().msg, MSG_PROGRESS);
  EXPECT_EQ(run.messages.back().number, 100u);
  // Four messages: the definition plus three data records, matching the count in the second log
  // line.
  EXPECT_EQ(run.FinishedCount(), 4u);

  // The report stays in the temporary folder and is the only file left there; the staging copy of
  // the repaired file does not remain once delivered.
  EXPECT_EQ(run.Texts(MSG_REPORT_READY),
            (std::vector<std::string>{(tmp_ / "KORVA0.LOG").string()}));
  EXPECT_EQ(Names(tmp_.path()), (std::vector<std::string>{"KORVA0.LOG"}));
  // An intact source comes out byte for byte the same.
  EXPECT_EQ(ReadFile(destination_), SmallFile());
}

TEST_F(JobTest, StopAtTheFirstQueryRecoversNothingButStillReports) {
  WriteFile(source_, SmallFile());
  WriteFile(destination_, {'o', 'l', 'd'});
  RepairOptions options;
  // Stopping at query 0 halts before any message is recovered: the report is still announced, but
  // the old destination keeps its bytes and the result is 0.
  options.stopAtQuery = 0;
  const RepairRun run = RunRepairEntry(source_, destination_, options);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.FinishedCount(), 0u);
  EXPECT_EQ(run.Sequence(false),
            (std::vector<int32_t>{MSG_START, MSG_LOG_LINE, MSG_REPORT_READY, MSG_FINISHED}));
  EXPECT_EQ(ReadFile(destination_), (Bytes{'o', 'l', 'd'})) << "an empty repair replaced a file";
  EXPECT_FALSE(run.summary) << "a stopped run has no whole account of its source";
}

TEST_F(JobTest, StopDuringTheWriterKeepsAWellFormedPrefix) {
  WriteFile(source_, SmallFile(50));
  // The stop budget takes the scan to ask one stop query per source byte plus one. SmallFile(50)
  // is 14 + 12 + 300 + 2 = 328 bytes, so the scan takes 329 queries and a stop at 339 lands
  // shortly after the writer starts.
  const long scanQueries = static_cast<long>(SmallFile(50).size()) + 1;
  RepairOptions options;
  options.stopAtQuery = scanQueries + 10;  // a few messages into the writer
  const RepairRun run = RunRepairEntry(source_, destination_, options);
  // Unlike a stop during the scan, a stop in the writer still delivers: result 1 and a destination
  // that CheckFitChain accepts but that is shorter than the full repair.
  EXPECT_EQ(run.result, 1);
  const Bytes out = ReadFile(destination_);
  EXPECT_EQ(CheckFitChain(out), "");
  EXPECT_LT(out.size(), SmallFile(50).size());
}

TEST_F(JobTest, MissingSourceIsAFileError) {
  // Nothing is written at source_, so the open fails.
  const RepairRun run = RunRepairEntry(source_, destination_);
  const std::string line =
      "Error 1: Cannot open the file to be repaired. " + source_.string() + " was not found.";
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.Sequence(false),
            (std::vector<int32_t>{MSG_START, MSG_ERROR_LINE, MSG_USER_MESSAGE, MSG_FINISHED}));
  EXPECT_EQ(run.Texts(MSG_ERROR_LINE), std::vector<std::string>{line});
  EXPECT_EQ(run.Texts(MSG_USER_MESSAGE), std::vector<std::string>{line});
  // Even a failed run reports progress 0 and 100. The same text goes out both as the error line
  // and as the user message.
  EXPECT_EQ(run.Progress(), (std::vector<uint32_t>{0, 100}));
  EXPECT_FALSE(fs::exists(destination_));
}

TEST_F(JobTest, SourceLockedForWritingIsASharingViolation) {
  WriteFile(source_, SmallFile());
  // An open-file-description write lock with l_start and l_len zero covers the whole file, and the
  // repair's open reports the conflict as a sharing violation. The descriptor is closed only after
  // the run, so the lock is held throughout.
  const int fd = ::open(source_.c_str(), O_RDWR);
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  const RepairRun run = RunRepairEntry(source_, destination_);
  ::close(fd);

  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.Texts(MSG_ERROR_LINE),
            std::vector<std::string>{"Error 1: Cannot open the file to be repaired. Encountered a "
                                     "sharing violation while accessing " +
                                     source_.string() + "."});
  EXPECT_EQ(run.Texts(MSG_USER_MESSAGE),
            std::vector<std::string>{
                "Share violation when opening the source file '" + source_.string() +
                "'.\nPlease close any other applications accessing the file and try again.\nIf "
                "this still cannot work, then please make a copy of the source file, then repair "
                "the copy instead."});
}

TEST_F(JobTest, DestinationThatIsTheSourceIsRefusedAndTheSourceKept) {
  const Bytes original = SmallFile();
  WriteFile(source_, original);
  // Passing the source as the destination must not truncate it. The run refuses with a
  // sharing-violation error, recovers nothing, and leaves only the source in the folder.
  const RepairRun run = RunRepairEntry(source_, source_);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.FinishedCount(), 0u);
  ASSERT_EQ(run.Texts(MSG_ERROR_LINE).size(), 1u);
  EXPECT_NE(run.Texts(MSG_ERROR_LINE)[0].find("sharing violation"), std::string::npos);
  EXPECT_EQ(ReadFile(source_), original);
  for (const auto& name : Names(dir_.path())) EXPECT_EQ(name, "ride.fit") << "staging file left";
}

TEST_F(JobTest, DiskFullWhileWritingReportsTheTemporaryFile) {
  // A file-size limit makes the temporary file's writes fail with EFBIG.
  FitBuilder big;
  // 2000 data messages of 251 bytes each make a source of about half a megabyte. That is well over
  // the 100000-byte file-size limit set below, so writing the repaired copy fails part way.
  big.Definition(0, 20, {{0, 250, 0x0D}});
  for (int i = 0; i < 2000; ++i) big.Data(0, Bytes(250, static_cast<uint8_t>(i)));
  WriteFile(source_, big.Build());

  // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignoring it
  // makes the write fail with EFBIG instead. Both the limit and the handler are restored right
  // after the run so later tests are unaffected.
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit saved = {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit limit = saved;
  limit.rlim_cur = 100000;
  setrlimit(RLIMIT_FSIZE, &limit);
  const RepairRun run = RunRepairEntry(source_, destination_);
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(run.result, 0);
  // The error names the temporary folder, not the source.
  const std::string line = "Cannot write the repaired file to the temporary folder " +
                           tmp_.path().string() + ". Disk full while accessing " +
                           (tmp_ / "KORVA0.FIT").string() + ".";
  EXPECT_EQ(run.Texts(MSG_ERROR_LINE), std::vector<std::string>{line});
  EXPECT_EQ(run.Texts(MSG_USER_MESSAGE), std::vector<std::string>{line});
  EXPECT_FALSE(fs::exists(tmp_ / "KORVA0.LOG")) << "no report was written, none may stay";
  EXPECT_TRUE(run.Texts(MSG_REPORT_READY).empty());
  EXPECT_TRUE(fs::exists(tmp_ / "KORVA0.FIT")) << "the partial repair stays for inspection";
  EXPECT_FALSE(fs::exists(destination_));
}

TEST_F(JobTest, TakenTemporaryNamesAreSkipped) {
  WriteFile(source_, SmallFile());
  // An empty file and a symlink to the source occupy the first two staging names, and the run must
  // pass by both. The report then takes number 2, so one number is chosen for the .FIT and .LOG
  // pair. Writing through the link would alter the source, which the last check rules out.
  WriteFile(tmp_ / "KORVA0.FIT", {});
  ASSERT_EQ(::symlink(source_.c_str(), (tmp_ / "KORVA1.FIT").c_str()), 0);
  const RepairRun run = RunRepairEntry(source_, destination_);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.Texts(MSG_REPORT_READY),
            (std::vector<std::string>{(tmp_ / "KORVA2.LOG").string()}));
  EXPECT_EQ(ReadFile(source_), SmallFile());
}

TEST_F(JobTest, ExistingDestinationIsReplacedWhole) {
  WriteFile(source_, SmallFile());
  // The 100000-byte destination is far longer than the 46-byte repair, so an overwrite without
  // truncation would leave a tail. The exact match proves it is replaced whole, and the folder
  // list proves no staging file stays beside it.
  WriteFile(destination_, Bytes(100000, 0x55));
  EXPECT_EQ(RunRepairEntry(source_, destination_).result, 1);
  EXPECT_EQ(ReadFile(destination_), SmallFile());
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::string>{"ride.fit", "ride_fixed.fit"}));
}

TEST_F(JobTest, TemporaryFolderOnAnotherFileSystemIsCopiedIntoPlace) {
  // /dev/shm is a RAM file system: the repaired file cannot be renamed across.
  struct stat shm = {}, here = {};
  // A different st_dev means /dev/shm is another file system, where renaming into the test folder
  // fails and the copy path must be taken; the test skips when that setup is unavailable.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(dir_.path().c_str(), &here) != 0 ||
      shm.st_dev == here.st_dev || ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no writable /dev/shm on another file system";
  char pattern[] = "/dev/shm/korva-test-XXXXXX";
  // mkdtemp replaces the X's in pattern in place, so pattern then names the created folder and is
  // used later for listing and removal.
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  setenv("TMPDIR", pattern, 1);
  WriteFile(source_, SmallFile());
  WriteFile(destination_, Bytes(10, 0x55));
  const RepairRun run = RunRepairEntry(source_, destination_);
  // TMPDIR is set back to the fixture's folder before the checks, so a failing check cannot leave
  // it pointing at /dev/shm.
  setenv("TMPDIR", tmp_.path().c_str(), 1);

  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(ReadFile(destination_), SmallFile());
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::string>{"ride.fit", "ride_fixed.fit"}))
      << "no staging file may stay behind";
  // The report stays in the RAM folder, while the staging file copied from there does not.
  EXPECT_EQ(Names(pattern), (std::vector<std::string>{"KORVA0.LOG"}));
  fs::remove_all(pattern);
}

TEST_F(JobTest, NoCallbackAndAnyUnusedSlotGiveTheSameResult) {
  WriteFile(source_, SmallFile());
  RepairOptions silent;
  silent.withCallback = false;
  // withCallback false runs with no callback, and unusedSlot gets an arbitrary value; neither may
  // change the outcome.
  silent.unusedSlot = 0xDEADBEEF;
  EXPECT_EQ(RunRepairEntry(source_, destination_, silent).result, 1);
  EXPECT_EQ(ReadFile(destination_), SmallFile());
}

TEST_F(JobTest, EngineLanguageComesFromTheOptions) {
  WriteFile(source_, SmallFile());
  RepairOptions german;
  // 0x0407 is carried, so its first log line differs from English. 0x0C07 is not carried and falls
  // back to English, so the match is on the whole id.
  german.langId = 0x0407;
  const RepairRun run = RunRepairEntry(source_, destination_, german);
  ASSERT_FALSE(run.Texts(MSG_LOG_LINE).empty());
  EXPECT_NE(run.Texts(MSG_LOG_LINE)[0], "Analyzing the source file ...");
  german.langId = 0x0C07;  // not carried: English
  EXPECT_EQ(RunRepairEntry(source_, destination_, german).Texts(MSG_LOG_LINE)[0],
            "Analyzing the source file ...");
}

// What is not a file or a disk is refused at once, naming it: a folder used
// to be read as endless zeros, a pipe blocked the open forever.
TEST_F(JobTest, SourceThatIsNeitherFileNorDiskIsRefusedByName) {
  // Each non-regular source gets its own error naming it, no report and no destination.
  // destination_ can be reused because no case creates it.
  fs::create_directory(dir_ / "folder.fit");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.fit").c_str(), 0600), 0);
  for (const char* name : {"folder.fit", "pipe.fit"}) {
    const fs::path source = dir_ / name;
    const RepairRun run = RunRepairEntry(source, destination_);
    const std::string line = "Error 1: Cannot open the file to be repaired. " + source.string() +
                             " is neither a file nor a disk, so it cannot be read.";
    EXPECT_EQ(run.result, 0) << name;
    EXPECT_EQ(run.Texts(MSG_ERROR_LINE), std::vector<std::string>{line});
    EXPECT_TRUE(run.Texts(MSG_REPORT_READY).empty());
    EXPECT_FALSE(fs::exists(destination_));
  }
}

// A temporary folder that cannot take the repair's files: the error names it,
// nothing is scanned, no report is announced (an old one left in the folder
// must never pass for this run's), no destination is written.
TEST_F(JobTest, UnusableTemporaryFolderIsNamedAndNothingIsAnnounced) {
  WriteFile(source_, SmallFile());
  // A regular file used as the temporary folder gives the "contains an incorrect path" cause; a
  // missing path gives "was not found".
  WriteFile(dir_ / "plain", {1});
  struct Case {
    fs::path folder;
    std::string cause;
  };
  const Case cases[] = {
      {dir_ / "missing", (dir_ / "missing").string() + " was not found."},
      {dir_ / "plain", (dir_ / "plain").string() + " contains an incorrect path."},
  };
  for (const Case& c : cases) {
    // TMPDIR is restored right after each run so that the next case and later tests use the
    // fixture's folder.
    setenv("TMPDIR", c.folder.c_str(), 1);
    const RepairRun run = RunRepairEntry(source_, destination_);
    setenv("TMPDIR", tmp_.path().c_str(), 1);
    const std::string line = "Cannot write the repaired file to the temporary folder " +
                             c.folder.string() + ". " + c.cause;
    EXPECT_EQ(run.result, 0);
    // No log line appears, so scanning never began.
    EXPECT_EQ(run.Sequence(false),
              (std::vector<int32_t>{MSG_START, MSG_ERROR_LINE, MSG_USER_MESSAGE, MSG_FINISHED}));
    EXPECT_EQ(run.Texts(MSG_ERROR_LINE), std::vector<std::string>{line});
    EXPECT_EQ(run.Texts(MSG_USER_MESSAGE), std::vector<std::string>{line});
    EXPECT_FALSE(fs::exists(destination_));
  }
}

// Names another user planted in the shared folder are passed by: the run's
// report is its own file, never a planted pipe (which hung the run) or file
// (which another user could read).
TEST_F(JobTest, PlantedReportNamesArePassedBy) {
  WriteFile(source_, SmallFile());
  // A FIFO and a readable file hold report numbers 0 and 1. Opening the FIFO for writing would
  // block with no reader, so the run must pass it by. The old file keeps its bytes, and the new
  // report at number 2 has mode 0600; lstat checks the name itself, not a link target.
  ASSERT_EQ(::mkfifo((tmp_ / "KORVA0.LOG").c_str(), 0666), 0);
  WriteFile(tmp_ / "KORVA1.LOG", Bytes{'o', 'l', 'd'});
  const RepairRun run = RunRepairEntry(source_, destination_);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.Texts(MSG_REPORT_READY),
            (std::vector<std::string>{(tmp_ / "KORVA2.LOG").string()}));
  EXPECT_EQ(ReadFile(tmp_ / "KORVA1.LOG"), (Bytes{'o', 'l', 'd'}));
  struct stat st = {};
  ASSERT_EQ(::lstat((tmp_ / "KORVA2.LOG").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A destination that cannot be written: the error names it and says where the
// repaired file stays, which no other user can read.
TEST_F(JobTest, FailedDeliveryNamesTheDestinationAndKeepsAPrivateCopy) {
  WriteFile(source_, SmallFile());
  // The parent folder does not exist, so delivery fails only after the repair is done.
  const fs::path destination = dir_ / "missing" / "out.fit";
  const RepairRun run = RunRepairEntry(source_, destination);
  const fs::path kept = tmp_ / "KORVA0.FIT";
  const std::string line = "Cannot save the repaired file as " + destination.string() + ". " +
                           destination.string() + " was not found. The repaired file was kept as " +
                           kept.string() + ".";
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.Texts(MSG_ERROR_LINE), std::vector<std::string>{line});
  EXPECT_EQ(run.Texts(MSG_USER_MESSAGE), std::vector<std::string>{line});
  EXPECT_TRUE(run.Texts(MSG_REPORT_READY).empty());
  // The kept copy holds the whole repair, can be read by its owner only, and is the sole file in
  // the temporary folder: no report stays.
  EXPECT_EQ(ReadFile(kept), SmallFile());
  struct stat st = {};
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Names(tmp_.path()), (std::vector<std::string>{"KORVA0.FIT"}));
}

// What may be at the destination, by what the caller asked.
TEST_F(JobTest, ExistingDestinationsByWhatTheCallerAsked) {
  WriteFile(source_, SmallFile(50));
  // Same budget as in the writer-stop test: 329 scan queries for 328 bytes, so a stop at 339 falls
  // in the writer.
  const long scanQueries = static_cast<long>(SmallFile(50).size()) + 1;
  struct Case {
    const char* name;
    uint32_t reserved;
    long stopAtQuery;
    bool replaced;
    std::string line;  // error line, or the log line of a stop
  };
  // With stopAtQuery -1 the run completes, as the replace case shows.
  const Case cases[] = {
      {"replace", 0, -1, true, ""},
      {"keep existing", KORVA_OPTION_KEEP_EXISTING, -1, false,
       "Cannot save the repaired file as " + destination_.string() + ". " + destination_.string() +
           " already exists. The repaired file was kept as " + (tmp_ / "KORVA0.FIT").string() +
           "."},
      {"stopped", 0, scanQueries + 10, false,
       "Stopped: the partial repair was not saved, as " + destination_.string() +
           " already exists."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(destination_, Bytes{'o', 'l', 'd'});
    ::chmod(destination_.c_str(), 0640);
    RepairOptions options;
    options.reserved = c.reserved;
    options.stopAtQuery = c.stopAtQuery;
    const RepairRun run = RunRepairEntry(source_, destination_, options);
    EXPECT_EQ(run.result, c.replaced ? 1 : 0);
    EXPECT_EQ(run.FinishedCount() != 0, c.replaced);
    if (c.replaced) {
      EXPECT_EQ(ReadFile(destination_), SmallFile(50));
      struct stat st = {};
      ASSERT_EQ(::stat(destination_.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its mode";
    } else {
      EXPECT_EQ(ReadFile(destination_), (Bytes{'o', 'l', 'd'}));
      const auto errors = run.Texts(MSG_ERROR_LINE);
      const auto logs = run.Texts(MSG_LOG_LINE);
      // The stop case reports through a log line and the keep-existing case through an error line,
      // so either list may hold the expected text.
      EXPECT_TRUE(std::find(errors.begin(), errors.end(), c.line) != errors.end() ||
                  std::find(logs.begin(), logs.end(), c.line) != logs.end())
          << c.line;
    }
    // Clearing the temporary folder frees the number 0 names, which the keep-existing case expects
    // for its kept copy.
    for (const auto& name : Names(tmp_.path())) fs::remove(tmp_ / name);
  }
}

// Destinations that are not regular files are never replaced: a link (the
// file it points to stays as it is), a pipe, a folder.
TEST_F(JobTest, DestinationThatIsNotARegularFileIsRefused) {
  WriteFile(source_, SmallFile());
  WriteFile(dir_ / "target", Bytes{'t'});
  // The link points at a regular file so the checks can show that neither the link nor its target
  // is touched.
  fs::create_symlink(dir_ / "target", dir_ / "link.fit");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.fit").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.fit");
  for (const char* name : {"link.fit", "pipe.fit", "folder.fit"}) {
    const fs::path destination = dir_ / name;
    const RepairRun run = RunRepairEntry(source_, destination);
    EXPECT_EQ(run.result, 0) << name;
    ASSERT_EQ(run.Texts(MSG_ERROR_LINE).size(), 1u);
    EXPECT_NE(run.Texts(MSG_ERROR_LINE)[0].find(destination.string() +
                                                " is not a regular file, so it is not replaced."),
              std::string::npos);
    // These two hold after every case, pipe and folder included.
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.fit"));
    EXPECT_EQ(ReadFile(dir_ / "target"), Bytes{'t'});
    // Whatever a refused case leaves in the temporary folder is removed, so each case starts with
    // free temporary names.
    for (const auto& left : Names(tmp_.path())) fs::remove(tmp_ / left);
  }
}

// The 4095-character cap gives way in the path's middle: the cause survives.
TEST_F(JobTest, LongPathIsShortenedInItsMiddleSoTheCauseSurvives) {
  fs::path deep = dir_.path();
  while (deep.string().size() < 5000) deep /= std::string(200, 'd');
  const fs::path source = deep / "ride.fit";
  const RepairRun run = RunRepairEntry(source, destination_);
  ASSERT_EQ(run.Texts(MSG_ERROR_LINE).size(), 1u);
  const std::string line = run.Texts(MSG_ERROR_LINE)[0];
  const std::string prefix = "Error 1: Cannot open the file to be repaired. ";
  EXPECT_EQ(line.rfind(prefix, 0), 0u);
  // Only the text after the fixed prefix is held to 4095 characters. It must still end with the
  // file name and cause and contain the path's start, so the cut falls in between.
  EXPECT_LE(line.size() - prefix.size(), 4095u);
  const std::string tail = "ride.fit contains an incorrect path.";
  ASSERT_GE(line.size(), tail.size());
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
  EXPECT_NE(line.find(dir_.path().string()), std::string::npos) << "the path's start stays";
}

}  // namespace
}  // namespace korva::test

namespace korva::test {
namespace {

// The summary sent before the finish: what the repair kept, what it skipped
// and in how many places, and whether the source was sound throughout.
TEST_F(JobTest, SummarySaysWhatWasKeptAndSkipped) {
  const Bytes intact = SmallFile(20);  // 14-byte header, 12-byte definition, 6-byte records
  Bytes flipped = intact;
  // Offset 14 + 12 + 30 + 5 = 61 is the last byte of record 5, its one-byte field, so framing
  // stays valid.
  flipped[14 + 12 + 6 * 5 + 5] ^= 0x01;  // a value of record 5: every record still parses
  Bytes inserted = intact;
  const Bytes garbage = {0x4F, 0xEE, 0xEE, 0x99, 0x7F};
  // Five bytes go in at offset 86, between records 9 and 10. All 20 records remain, but one 5-byte
  // stretch must be skipped.
  inserted.insert(inserted.begin() + 14 + 12 + 6 * 10, garbage.begin(), garbage.end());
  // 14 + 12 + 72 + 3 = 101 bytes: twelve whole records and 3 bytes of the thirteenth, with no CRC.
  const Bytes cut(intact.begin(), intact.begin() + 14 + 12 + 6 * 12 + 3);
  struct Case {
    const char* what;
    Bytes bytes;
    uint32_t reserved;
    uint32_t messages;
    uint64_t skipped;
    uint32_t stretches;
    bool intact;
  };
  // Messages count the definition plus whole records: 21 for all 20, and 13 for the cut file. Deep
  // recovery skips only the foreign bytes. The flipped value costs nothing, yet it still clears
  // intact.
  const Case cases[] = {
      {"intact, standard", intact, 0, 21, 0, 0, true},
      {"intact, deep", intact, KORVA_OPTION_DEEP_RECOVERY, 21, 0, 0, true},
      {"value flipped, deep", flipped, KORVA_OPTION_DEEP_RECOVERY, 21, 0, 0, false},
      {"bytes inserted, deep", inserted, KORVA_OPTION_DEEP_RECOVERY, 21, 5, 1, false},
      {"cut in a record, deep", cut, KORVA_OPTION_DEEP_RECOVERY, 13, 3, 1, false},
  };
  for (const Case& c : cases) {
    WriteFile(source_, c.bytes);
    fs::remove(destination_);
    RepairOptions options;
    options.reserved = c.reserved;
    const RepairRun run = RunRepairEntry(source_, destination_, options);
    ASSERT_TRUE(run.summary) << c.what;
    EXPECT_EQ(run.summary->sourceBytes, c.bytes.size()) << c.what;
    EXPECT_EQ(run.summary->messages, c.messages) << c.what;
    // The summary's count must equal the finished count the run reported.
    EXPECT_EQ(run.summary->messages, run.FinishedCount()) << c.what;
    EXPECT_EQ(run.summary->skippedBytes, c.skipped) << c.what;
    EXPECT_EQ(run.summary->skippedStretches, c.stretches) << c.what;
    EXPECT_EQ(run.summary->intact, c.intact ? 1u : 0u) << c.what;
  }
}

// The standard repair loses what follows garbage up to the next definition,
// and says so.
TEST_F(JobTest, SummaryOfTheStandardRepairCountsWhatItLeftBehind) {
  // With no option set, the repair drops records 10 to 19 after the garbage, since no further
  // definition follows. That leaves 11 messages and counts 5 + 60 + 2 = 67 bytes as one skipped
  // stretch.
  Bytes inserted = SmallFile(20);
  const Bytes garbage = {0x4F, 0xEE, 0xEE, 0x99, 0x7F};
  inserted.insert(inserted.begin() + 14 + 12 + 6 * 10, garbage.begin(), garbage.end());
  WriteFile(source_, inserted);
  const RepairRun run = RunRepairEntry(source_, destination_);
  ASSERT_TRUE(run.summary);
  EXPECT_EQ(run.summary->messages, 11u);
  EXPECT_EQ(run.summary->skippedBytes, 5u + 6 * 10 + 2);  // the CRC goes with the lost records
  EXPECT_EQ(run.summary->skippedStretches, 1u);
  EXPECT_EQ(run.summary->intact, 0u);
}

}  // namespace
}  // namespace korva::test
