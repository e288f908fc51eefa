#include "engine/temp_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/utf16.h"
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
  for (const Case& c : cases) EXPECT_EQ(ReplaceExtension(c.path, u".LOG"), c.expected);
}

TEST(TempNames, FirstFreeNumberIsChosen) {
  test::TemporaryDirectory dir;
  test::WriteFile(dir / "KORVA0.FIT", {});
  test::WriteFile(dir / "KORVA1.FIT", {});
  const std::u16string d = FromUtf8(dir.path().string() + "/");  // trailing slash removed
  EXPECT_EQ(ToUtf8(MakeUniqueTempName(d, u"KORVA", u"FIT")), (dir / "KORVA2.FIT").string());
}

TEST(TempNames, EmptyDirectoryIsAnInvalidArgument) {
  EXPECT_THROW(MakeUniqueTempName(u"", u"KORVA", u"FIT"), DescribedError);
}

TEST(TempNames, CreationSkipsPlantedLinksAndTakenReports) {
  test::TemporaryDirectory dir;
  const auto victim = dir / "victim";
  test::WriteFile(victim, {'k', 'e', 'e', 'p'});
  ASSERT_EQ(::symlink(victim.c_str(), (dir / "KORVA0.FIT").c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), (dir / "KORVA1.LOG").c_str()), 0);

  platform::PlatformFile file;
  ASSERT_TRUE(
      CreateUniqueTempFile(file, FromUtf8(dir.path().string()), u"KORVA", u"FIT", u"LOG", 0));
  EXPECT_EQ(ToUtf8(file.GetFilePath()), (dir / "KORVA2.FIT").string());
  EXPECT_EQ(test::ReadFile(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  const auto perms = std::filesystem::status(dir / "KORVA2.FIT").permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(TempNames, UnwritableDirectoryGivesUpWithoutLooping) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can write into any folder";
  test::TemporaryDirectory dir;
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  platform::PlatformFile file;
  EXPECT_FALSE(
      CreateUniqueTempFile(file, FromUtf8(dir.path().string()), u"KORVA", u"FIT", u"LOG", 0));
}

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
