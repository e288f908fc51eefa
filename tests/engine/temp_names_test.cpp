/*
 * Tests the temporary-name helpers: replacing a path's extension, picking the first free numbered
 * name, creating a reserved file pair in a folder, and finding the temporary folder. The creation
 * tests run against real files, links and pipes in a scratch directory.
 */
#include "engine/io/temp_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/platform/utf16.h"
#include "tests/support/test_files.h"

namespace korva {
namespace {

using platform::FromUtf8;
using platform::ToUtf8;

TEST(TempNames, ReplaceExtension) {
  struct Case {
    const char16_t* path;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"/tmp/t/KORVA3.FIT", u"/tmp/t/KORVA3.LOG"},
      {u"/tmp/dir.old/file", u"/tmp/dir.old/file.LOG"},  // the dot belongs to a folder
      {u"name", u"name.LOG"},
      {u"a.b.c", u"a.b.LOG"},
      {u"/x/.hidden", u"/x/.LOG"},
  };
  // Only the last path component can hold the extension, and its last dot starts it. For
  // "/x/.hidden" everything from the leading dot on is replaced.
  for (const Case& c : cases) EXPECT_EQ(ReplaceExtension(c.path, u".LOG"), c.expected);
}

TEST(TempNames, FirstFreeNumberIsChosen) {
  test::TemporaryDirectory dir;
  test::WriteFile(dir / "KORVA0.FIT", {});
  test::WriteFile(dir / "KORVA1.FIT", {});
  // The directory is given with a trailing slash, but the expected path has a single separator
  // before the name.
  const std::u16string d = FromUtf8(dir.path().string() + "/");  // trailing slash removed
  EXPECT_EQ(ToUtf8(MakeUniqueTempName(d, u"KORVA", u"FIT")), (dir / "KORVA2.FIT").string());
}

TEST(TempNames, EmptyDirectoryIsAnInvalidArgument) {
  EXPECT_THROW(MakeUniqueTempName(u"", u"KORVA", u"FIT"), DescribedError);
}

// Another user of a shared folder may plant any of the names: a link to a
// victim file, a pipe that would hang a writer, a file that would be read.
TEST(TempNames, CreationSkipsEveryPlantedNameAndReservesBothFiles) {
  // Names 0 to 3 are each blocked on one side of the pair: a link for the FIT name, a link, a pipe
  // and a plain file for the LOG name. Number 4 is the first with both names free.
  test::TemporaryDirectory dir;
  const auto victim = dir / "victim";
  test::WriteFile(victim, {'k', 'e', 'e', 'p'});
  ASSERT_EQ(::symlink(victim.c_str(), (dir / "KORVA0.FIT").c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), (dir / "KORVA1.LOG").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "KORVA2.LOG").c_str(), 0666), 0);
  test::WriteFile(dir / "KORVA3.LOG", {});

  platform::PlatformFile file, report;
  // A zero return means success; the failure test below shows errors come back as errno values.
  ASSERT_EQ(CreateUniqueTempFiles(file, report, FromUtf8(dir.path().string()), u"KORVA", u"FIT",
                                  u"LOG", 0),
            0);
  EXPECT_EQ(ToUtf8(file.GetFilePath()), (dir / "KORVA4.FIT").string());
  EXPECT_EQ(ToUtf8(report.GetFilePath()), (dir / "KORVA4.LOG").string());
  EXPECT_TRUE(file.IsOpen());
  EXPECT_TRUE(report.IsOpen());
  // The victim still holds its bytes, so neither planted link was followed into a write.
  EXPECT_EQ(test::ReadFile(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  for (const char* name : {"KORVA4.FIT", "KORVA4.LOG"}) {
    // symlink_status inspects the created entry itself, so a link in its place would not report
    // the target's permissions. The expected bits are owner read and write only.
    const auto perms = std::filesystem::symlink_status(dir / name).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << name;
  }
}

// Folders no run can create in, also for root: one that does not exist, and
// a "folder" that is a regular file.
TEST(TempNames, UnusableFolderGivesUpWithItsErrorWithoutLooping) {
  test::TemporaryDirectory dir;
  test::WriteFile(dir / "plain", {1});
  const struct {
    std::string folder;
    int error;
  } cases[] = {{(dir / "missing").string(), ENOENT}, {(dir / "plain").string(), ENOTDIR}};
  // Each unusable folder returns its own errno instead of trying further numbers, and both files
  // are left closed.
  for (const auto& c : cases) {
    platform::PlatformFile file, report;
    EXPECT_EQ(CreateUniqueTempFiles(file, report, FromUtf8(c.folder), u"KORVA", u"FIT", u"LOG", 0),
              c.error)
        << c.folder;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(report.IsOpen());
  }
}

// TMPDIR is read on each call. An empty value falls back to /tmp, and the variable is restored or
// unset afterwards so later tests see the environment unchanged.
TEST(TempNames, TemporaryDirectoryFollowsTmpdir) {
  const char* saved = std::getenv("TMPDIR");
  const std::string restore = saved ? saved : "";
  setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(GetTempDirectory(), u"/var/tmp");
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(GetTempDirectory(), u"/tmp");
  if (saved)
    setenv("TMPDIR", restore.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
}  // namespace korva
