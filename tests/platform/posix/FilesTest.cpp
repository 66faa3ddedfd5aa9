// SPDX-License-Identifier: MIT
#include "platform/posix/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

using testing_support::PermissionsApply;
using testing_support::ModeOf;

using testing_support::DirectoryNames;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

TEST(FilesTest, ResolveCaseFindsTheLastComponentInAnyCase) {
  ScratchDir dir;
  WriteFile(dir / "fonts.dir", "x");
  WriteFile(dir / "\xC3\x89t\xC3\xA9.fon", "x");
  WriteFile(dir / "\xC9T\xC9.FON", "x");
  WriteFile(dir / "\xD7.fon", "x");
  mkdir((dir / "Sub").c_str(), 0700);
  struct Case {
    std::string asked, expected;
  } cases[] = {
      {dir / "fonts.dir", dir / "fonts.dir"},
      {dir / "FONTS.DIR", dir / "fonts.dir"},
      {dir / "Fonts.Dir", dir / "fonts.dir"},
      {dir / "missing", dir / "missing"},
      {dir / "SUB", dir / "Sub"},
      // The program's lowering takes the Latin-1 capitals too, also where
      // they are the lead bytes of a UTF-8 name ("\xC3\x89t\xC3\xA9" lowered).
      {dir / "\xE3\x89t\xE3\xA9.fon", dir / "\xC3\x89t\xC3\xA9.fon"},
      {dir / "\xE9t\xE9.fon", dir / "\xC9T\xC9.FON"},
      {dir / "\xF7.fon", dir / "\xF7.fon"},  // 0xD7 has no lower case
      // Only the last component: earlier ones must be spelled right.
      {dir / "sub/fonts.dir", dir / "sub/fonts.dir"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ResolveCase(c.asked), c.expected) << c.asked;
}

TEST(FilesTest, ExactNameWinsOverOtherCase) {
  ScratchDir dir;
  WriteFile(dir / "a.fon", "lower");
  WriteFile(dir / "A.FON", "upper");
  EXPECT_EQ(platform::ResolveCase(dir / "A.FON"), dir / "A.FON");
  EXPECT_EQ(platform::ResolveCase(dir / "a.fon"), dir / "a.fon");
}

TEST(FilesTest, LookupsResolveCase) {
  ScratchDir dir;
  WriteFile(dir / "X.FON", "data");
  EXPECT_TRUE(platform::PathExists(dir / "x.fon"));
  EXPECT_FALSE(platform::IsDirectory(dir / "x.fon"));
  std::string data;
  EXPECT_TRUE(platform::ReadWholeFile(dir / "x.fon", data));
  EXPECT_EQ(data, "data");
  EXPECT_TRUE(platform::RemoveFile(dir / "x.fon"));
  EXPECT_FALSE(Exists(dir / "X.FON"));
  EXPECT_FALSE(platform::PathExists(dir / "x.fon"));
  EXPECT_FALSE(platform::ReadWholeFile(dir / "x.fon", data));
  EXPECT_TRUE(data.empty());
}

TEST(FilesTest, IsReadOnlyFileFollowsTheOwnerWriteBit) {
  ScratchDir dir;
  WriteFile(dir / "writable", "");
  WriteFile(dir / "LOCKED", "");
  chmod((dir / "LOCKED").c_str(), 0444);
  mkdir((dir / "lockeddir").c_str(), 0555);
  mkdir((dir / "opendir").c_str(), 0755);
  // Group and others may write; the owner may not: still read-only.
  WriteFile(dir / "groupwritable", "");
  chmod((dir / "groupwritable").c_str(), 0466);
  struct Case {
    std::string path;
    int expected;
  } cases[] = {
      {dir / "missing", platform::kNotReadOnly},
      {dir / "writable", platform::kNotReadOnly},
      {dir / "LOCKED", platform::kReadOnly},
      {dir / "locked", platform::kReadOnly},
      {dir / "groupwritable", platform::kReadOnly},
      {dir / "lockeddir", platform::kReadOnly},
      {dir / "lockeddir/", platform::kReadOnly},
      {dir / "opendir/", platform::kNotReadOnly},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsReadOnlyFile(c.path), c.expected) << c.path;
  chmod((dir / "lockeddir").c_str(), 0755);
}

TEST(FilesTest, ReplaceFileCreatesWithTheGivenName) {
  ScratchDir dir;
  ASSERT_TRUE(platform::ReplaceFile(dir / "fonts.dir", "new"));
  EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"fonts.dir"});
  EXPECT_EQ(ReadFile(dir / "fonts.dir"), "new");
}

TEST(FilesTest, ReplaceFileKeepsNameAndPermissionsOfTheOldFile) {
  ScratchDir dir;
  WriteFile(dir / "FONTS.DIR", "old");
  chmod((dir / "FONTS.DIR").c_str(), 0640);
  ASSERT_TRUE(platform::ReplaceFile(dir / "fonts.dir", "new"));
  EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"FONTS.DIR"});
  EXPECT_EQ(ReadFile(dir / "FONTS.DIR"), "new");
  EXPECT_EQ(ModeOf(dir / "FONTS.DIR"), 0640u);
}

TEST(FilesTest, ReplaceFileWritesThroughALink) {
  ScratchDir dir;
  mkdir((dir / "shared").c_str(), 0755);
  WriteFile(dir / "shared/fonts.dir", "old");
  ASSERT_EQ(symlink("shared/fonts.dir", (dir / "fonts.dir").c_str()), 0);
  ASSERT_TRUE(platform::ReplaceFile(dir / "fonts.dir", "new"));
  EXPECT_EQ(platform::EntryAt(dir / "fonts.dir"), platform::EntryKind::kLink);
  EXPECT_EQ(ReadFile(dir / "shared/fonts.dir"), "new");
  EXPECT_EQ(DirectoryNames(dir / "shared"), std::vector<std::string>{"fonts.dir"});
}

TEST(FilesTest, ReplaceFileLeavesTheOldFileWholeWhenItCannotWrite) {
  if (!PermissionsApply()) GTEST_SKIP() << "permission bits do not stop this user";
  ScratchDir dir;
  WriteFile(dir / "fonts.dir", "old");
  chmod(dir.path().c_str(), 0500);
  EXPECT_FALSE(platform::ReplaceFile(dir / "fonts.dir", "new"));
  chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(ReadFile(dir / "fonts.dir"), "old");
  EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"fonts.dir"});
}

// The directory would let the rename through; the file's own permission
// must stop it, as it stops a write in place.
TEST(FilesTest, ReplaceFileOfAFileThisUserCannotWriteIsRefused) {
  if (!PermissionsApply()) GTEST_SKIP() << "permission bits do not stop this user";
  ScratchDir dir;
  WriteFile(dir / "fonts.ali", "old");
  chmod((dir / "fonts.ali").c_str(), 0444);
  EXPECT_FALSE(platform::ReplaceFile(dir / "fonts.ali", "new"));
  EXPECT_EQ(ReadFile(dir / "fonts.ali"), "old");
  EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"fonts.ali"});
}

// Another user's file that its owner may write: the read-only attribute
// does not show it, the write check does.
TEST(FilesTest, AnotherUsersFileThisUserCannotWriteIsUnwritable) {
  if (!PermissionsApply()) GTEST_SKIP() << "permission bits do not stop this user";
  ASSERT_EQ(platform::IsReadOnlyFile("/etc/passwd"), platform::kNotReadOnly);
  EXPECT_TRUE(platform::IsUnwritableFile("/etc/passwd"));
  ScratchDir dir;
  WriteFile(dir / "fonts.dir", "x");
  EXPECT_FALSE(platform::IsUnwritableFile(dir / "FONTS.DIR"));
  EXPECT_FALSE(platform::IsUnwritableFile(dir / "missing"));
}

TEST(FilesTest, ReplaceFileKeepsTheOwnerOfAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  ScratchDir dir;
  WriteFile(dir / "fonts.dir", "old");
  ASSERT_EQ(chown((dir / "fonts.dir").c_str(), 65534, 65534), 0);
  ASSERT_TRUE(platform::ReplaceFile(dir / "fonts.dir", "new"));
  struct stat st;
  ASSERT_EQ(stat((dir / "fonts.dir").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(ReadFile(dir / "fonts.dir"), "new");

  // In a set-group-ID directory a new file gets the directory's group; the
  // replacement still keeps the old file's.
  ScratchDir shared;
  ASSERT_EQ(chown(shared.path().c_str(), 0, 65534), 0);
  ASSERT_EQ(chmod(shared.path().c_str(), 02775), 0);
  WriteFile(shared / "fonts.dir", "old");
  ASSERT_EQ(chown((shared / "fonts.dir").c_str(), 0, 0), 0);
  ASSERT_TRUE(platform::ReplaceFile(shared / "fonts.dir", "new"));
  ASSERT_EQ(stat((shared / "fonts.dir").c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, 0u);
}

TEST(FilesTest, ReplaceFileFailsInAMissingDirectory) {
  ScratchDir dir;
  EXPECT_FALSE(platform::ReplaceFile(dir / "none/fonts.dir", "new"));
  EXPECT_TRUE(DirectoryNames(dir.path()).empty());
}

TEST(FilesTest, PendingFileAppearsOnlyWhenCommitted) {
  ScratchDir dir;
  {
    platform::PendingFile pending(dir.path());
    ASSERT_NE(pending.stream(), nullptr);
    fputs("font", pending.stream());
    EXPECT_FALSE(Exists(dir / "a.fon"));
    ASSERT_TRUE(pending.Commit(dir / "a.fon"));
  }
  EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"a.fon"});
  EXPECT_EQ(ReadFile(dir / "a.fon"), "font");
}

TEST(FilesTest, AGroupCommitTellsEachFailedFileItsOwnReason) {
  ScratchDir dir;
  ASSERT_EQ(mkdir((dir / "taken.fon").c_str(), 0755), 0);
  WriteFile(dir / "taken.fon/inside", "x");
  const std::vector<std::string> names = {dir / "taken.fon", dir / (std::string(300, 'n') + ".fon"),
                                          dir / "fine.fon"};
  std::vector<std::unique_ptr<platform::PendingFile>> group;
  std::vector<platform::PendingFile*> files;
  for (size_t i = 0; i < names.size(); ++i) {
    group.push_back(std::make_unique<platform::PendingFile>(dir.path()));
    ASSERT_NE(group.back()->stream(), nullptr);
    fputs("font", group.back()->stream());
    files.push_back(group.back().get());
  }
  const std::vector<int> errors = platform::CommitAll(files, names);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0], 0);
  EXPECT_NE(errors[0], ENAMETOOLONG);
  EXPECT_EQ(errors[1], ENAMETOOLONG);
  EXPECT_EQ(errors[2], 0);
  EXPECT_EQ(ReadFile(dir / "fine.fon"), "font");
}

TEST(FilesTest, PendingFileCommitReplacesAnExistingFileInAnyCase) {
  ScratchDir dir;
  WriteFile(dir / "A.FON", "old");
  platform::PendingFile pending(dir.path());
  ASSERT_NE(pending.stream(), nullptr);
  fputs("new", pending.stream());
  ASSERT_TRUE(pending.Commit(dir / "a.fon"));
  EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"A.FON"});
  EXPECT_EQ(ReadFile(dir / "A.FON"), "new");
}

// A converted font replaced by a new conversion goes the way every other
// replaced file goes: with the old file's permissions, and never over a
// file this user may not write.
TEST(FilesTest, PendingFileCommitKeepsThePermissionsOfTheOldFile) {
  ScratchDir dir;
  WriteFile(dir / "a.fon", "old");
  chmod((dir / "a.fon").c_str(), 0640);
  platform::PendingFile pending(dir.path());
  ASSERT_NE(pending.stream(), nullptr);
  fputs("new", pending.stream());
  ASSERT_TRUE(pending.Commit(dir / "a.fon"));
  EXPECT_EQ(ReadFile(dir / "a.fon"), "new");
  EXPECT_EQ(ModeOf(dir / "a.fon"), 0640u);
}

TEST(FilesTest, PendingFileCommitOverAFileThisUserCannotWriteIsRefused) {
  if (!PermissionsApply()) GTEST_SKIP() << "permission bits do not stop this user";
  ScratchDir dir;
  WriteFile(dir / "a.fon", "old");
  chmod((dir / "a.fon").c_str(), 0444);
  platform::PendingFile pending(dir.path());
  ASSERT_NE(pending.stream(), nullptr);
  fputs("new", pending.stream());
  EXPECT_FALSE(pending.Commit(dir / "a.fon"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(ReadFile(dir / "a.fon"), "old");
  EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"a.fon"});
}

TEST(FilesTest, PendingFileLeavesNothingWhenNotCommitted) {
  ScratchDir dir;
  {
    platform::PendingFile dropped(dir.path());
    ASSERT_NE(dropped.stream(), nullptr);
    fputs("partial", dropped.stream());
  }
  {
    platform::PendingFile discarded(dir.path());
    ASSERT_NE(discarded.stream(), nullptr);
    discarded.Discard();
    EXPECT_EQ(discarded.stream(), nullptr);
    EXPECT_FALSE(discarded.Commit(dir / "a.fon"));
  }
  EXPECT_TRUE(DirectoryNames(dir.path()).empty());
}

// A file written for another process to put in place (a batch's worker
// writes its fonts' files): taken over, it is put in place as any pending
// file; one whose writer ended before handing it over goes, unless some
// process still holds it.
TEST(FilesTest, ATemporaryFileWrittenElsewhereIsPlacedOrRemoved) {
  ScratchDir dir;
  const platform::Directory place(dir.path());
  std::string placed = platform::NewTemporaryName();
  const int fd = platform::WriteTemporaryFile(place, placed, "font");
  ASSERT_GE(fd, 0);
  {
    platform::PendingFile adopted(place, fd, placed);
    ASSERT_TRUE(adopted.Commit("a.fon"));
  }
  EXPECT_EQ(ReadFile(dir / "a.fon"), "font");
  const mode_t mask = umask(022);
  umask(mask);
  EXPECT_EQ(ModeOf(dir / "a.fon"), 0666u & ~mask) << "the mode a new file gets";

  std::string abandoned = platform::NewTemporaryName(), held = platform::NewTemporaryName();
  close(platform::WriteTemporaryFile(place, abandoned, "half"));
  const int holder = platform::WriteTemporaryFile(place, held, "in hand");
  ASSERT_GE(holder, 0);
  WriteFile(dir / "other", "not ours");
  for (const std::string& name : {abandoned, held, std::string("other")})
    platform::RemoveAbandonedTemporary(place, name);
  EXPECT_EQ(DirectoryNames(dir.path()), (std::vector<std::string>{held, "a.fon", "other"}));
  close(holder);
}

TEST(FilesTest, PendingFileInAMissingDirectoryHasNoStream) {
  ScratchDir dir;
  platform::PendingFile pending(dir / "none");
  EXPECT_EQ(pending.stream(), nullptr);
  EXPECT_FALSE(pending.Commit(dir / "none/a.fon"));
  EXPECT_TRUE(DirectoryNames(dir.path()).empty());
}

TEST(FilesTest, ListFilesSkipsDirectoriesAndHiddenNames) {
  ScratchDir dir;
  WriteFile(dir / "a.fon", "");
  WriteFile(dir / ".hidden", "");
  mkdir((dir / "sub").c_str(), 0700);
  std::vector<std::string> names;
  ASSERT_TRUE(platform::ListFiles(dir.path(), names));
  EXPECT_EQ(names, std::vector<std::string>{"a.fon"});
  EXPECT_FALSE(platform::ListFiles(dir / "none", names));
}

// A typed path, made absolute against the folder shown, by name alone.
TEST(FilesTest, AbsolutePathFollowsNamesAsTheTreesDo) {
  struct Case {
    const char *path, *base, *absolute;
  };
  const Case cases[] = {
      {"/usr/share/fonts/", "/x", "/usr/share/fonts"},
      {"misc", "/usr/share/fonts/X11", "/usr/share/fonts/X11/misc"},
      {"../75dpi/./", "/usr/share/fonts/X11/misc", "/usr/share/fonts/X11/75dpi"},
      {"//a//b", "/x", "/a/b"},
      {"/..", "/x", "/"},
      {"../../..", "/a", "/"},
      {".", "/", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::AbsolutePath(c.path, c.base), c.absolute) << c.path;
}

}  // namespace
