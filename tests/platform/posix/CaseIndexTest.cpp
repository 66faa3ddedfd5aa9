// SPDX-License-Identifier: MIT
// The letter-case lookups answered from the directory's index must be the
// ones a fresh reading of the directory gives, whoever changed it since.
#include "platform/posix/CaseIndex.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/posix/Files.h"
#include "support/TestFiles.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteFile;

// ResolveCase's rule from a reading of the directory made now.
std::string FreshlyResolved(const std::string& directory, const std::string& name) {
  struct stat st;
  if (lstat((directory + name).c_str(), &st) == 0) return directory + name;
  const std::string folded = platform::CaseFolded(name);
  if (lstat((directory + folded).c_str(), &st) == 0) return directory + folded;
  DIR* dir = opendir(directory.c_str());
  std::string found;
  while (dirent* entry = readdir(dir))
    if (platform::CaseFolded(entry->d_name) == folded) {
      found = entry->d_name;
      break;
    }
  closedir(dir);
  return found.empty() ? directory + name : directory + found;
}

// Runs change in another process, as another program would change the
// directory.
template <typename Change>
void InAnotherProcess(Change change) {
  const pid_t pid = fork();
  if (pid == 0) {
    change();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
}

TEST(CaseIndexTest, LookupsFollowEveryChangeOfTheDirectory) {
  ScratchDir dir;
  const std::string d = dir.path();
  WriteFile(dir / "Fixed.FON", "");
  const char* asked[] = {"FIXED.FON", "fixed.fon", "NEW.FON", "Other.fon", "BOTH.FON", "gone.FON"};
  auto expectFresh = [&](const char* step) {
    for (const char* name : asked)
      EXPECT_EQ(platform::ResolveCase(d + name), FreshlyResolved(d, name)) << step << ": " << name;
  };
  expectFresh("first reading");
  InAnotherProcess([&] { WriteFile(dir / "New.Fon", ""); });
  expectFresh("made by another process");
  InAnotherProcess([&] { rename((dir / "Fixed.FON").c_str(), (dir / "OTHER.FON").c_str()); });
  expectFresh("renamed by another process");
  WriteFile(dir / "Both.fon", "");
  WriteFile(dir / "BOTH.fOn", "");  // two matches, whose order only a reading tells
  expectFresh("two of one name");
  unlink((dir / "Both.fon").c_str());
  expectFresh("one of them removed");
  // The pair made the other way round: whatever order the file system
  // lists them in, one of the two orders of making is not it.
  WriteFile(dir / "Both.fon", "");
  expectFresh("two of one name, made the other way round");
  unlink((dir / "Both.fon").c_str());
  expectFresh("again one");
  WriteFile(dir / "Gone.fon", "");
  expectFresh("made");
  unlink((dir / "Gone.fon").c_str());
  expectFresh("removed");
  // The directory replaced by another under its name.
  const std::string moved = d.substr(0, d.size() - 1) + "-moved";
  ASSERT_EQ(rename(d.c_str(), moved.c_str()), 0);
  ASSERT_EQ(mkdir(d.c_str(), 0700), 0);
  WriteFile(dir / "NEW.FON", "");
  expectFresh("directory replaced");
  rmdir(d.c_str());
  rename(moved.c_str(), d.c_str());
  expectFresh("directory back");
}

TEST(CaseIndexTest, ListingResolvesAsResolveCaseDoes) {
  ScratchDir dir;
  for (const char* name : {"a.fon", "B.FON", "Mixed.Fon", "MIXED.FON", "x.fon"}) WriteFile(dir / name, "");
  ASSERT_EQ(symlink("nowhere", (dir / "Link.fon").c_str()), 0);
  platform::DirectoryListing listing;
  ASSERT_TRUE(listing.Read(dir.path()));
  for (const char* name : {"a.fon", "A.FON", "b.fon", "mixed.fon", "Mixed.Fon", "MIXED.fon",
                           "link.FON", "none.fon"}) {
    const platform::DirectoryListing::Entry* entry = listing.Resolve(name);
    const std::string fresh = FreshlyResolved(dir.path(), name);
    EXPECT_EQ(entry ? dir.path() + entry->name : dir.path() + name, fresh) << name;
  }
  EXPECT_FALSE(listing.Resolve("link.fon")->exists);
  EXPECT_TRUE(listing.Resolve("X.FON")->exists);
}

}  // namespace

namespace {

// A forked process that closes the descriptors it was not given (as a
// batch's worker does) holds no notifications of its parent's indexes:
// its lookups see what it and others change all the same.
TEST(CaseIndexTest, AForkedProcessThatClosedItsDescriptorsStillSeesChanges) {
  ScratchDir dir;
  WriteFile(dir / "a.fon", "x");
  const platform::Directory held(dir.path());
  std::string match;
  ASSERT_EQ(platform::LookUpNameIn(held, "B.FON", match), platform::CaseLookup::kNone);
  const pid_t child = fork();
  if (child == 0) {
    close_range(3, ~0u, 0);
    const platform::Directory again(dir.path());
    WriteFile(dir / "B.fon", "x");
    std::string found;
    _exit(platform::LookUpNameIn(again, "b.fon", found) == platform::CaseLookup::kFound &&
                  found == "B.fon"
              ? 0
              : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's lookup missed B.fon";
}

}  // namespace
