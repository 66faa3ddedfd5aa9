// SPDX-License-Identifier: MIT
// Helpers shared by the tests: private scratch directories, whole-file
// reads and writes, and small BDF fonts written from a description.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// A directory made with mkdtemp, removed with its contents at destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // The directory, ending in '/'.
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& data);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// The lock file a writer of a font directory leaves there for good.
constexpr char kDirectoryLockFile[] = ".glyphdesk.lock";
// The names in directory, sorted, without "." and ".." and the lock file.
std::vector<std::string> DirectoryNames(const std::string& directory);

// One glyph of a test BDF font.
struct BdfGlyph {
  int encoding;
  int width;         // DWIDTH
  int bbxWidth, bbxHeight, bbxX, bbxY;
  std::vector<std::string> rows;  // hex rows of the BITMAP
};

// A BDF 2.1 text. properties are lines such as "POINT_SIZE 120" or
// "COPYRIGHT \"text\"" written into STARTPROPERTIES; FONT_ASCENT and
// FONT_DESCENT are added from ascent and descent.
std::string MakeBdf(const std::string& xlfd, const std::vector<BdfGlyph>& glyphs,
                    const std::vector<std::string>& properties = {}, int ascent = 8,
                    int descent = 2);

// A small one-byte font: codes first..last, each an 8x10 cell whose ink is a
// box pattern unique per code.
std::string SimpleBdf(const std::string& xlfd, int first, int last,
                      const std::vector<std::string>& properties = {});

// Runs argv (no shell) and returns its exit status; -1 when it could not run.
// Standard output goes to *output when given, and standard error with it
// when merge_errors is set.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr,
               bool merge_errors = false);

// Whether permission bits stop this process (they do not for root, whom
// the tests of unwritable files then skip).
bool PermissionsApply();

// While it lives, files this process writes are limited to limit bytes: a
// write past it fails with EFBIG after the bytes that fit went out, as on a
// full disk (SIGXFSZ is ignored meanwhile, so the write returns the error).
// Only the soft limit is lowered; both are restored at destruction.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long long limit);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long oldSoft_, oldHard_;
  void (*oldHandler_)(int);
};

// Files of a directory as they were when last taken, to be compared byte
// for byte with what they are after a failure.
class FilesSnapshot {
 public:
  FilesSnapshot(std::string directory, std::vector<std::string> names);
  void Take();
  const std::string& Before(const std::string& name) const;
  // Fails the test for each of names (all taken ones when empty) that was
  // empty or missing when taken or reads otherwise now; label heads the
  // messages.
  void ExpectUnchanged(const std::string& label, std::vector<std::string> names = {}) const;

 private:
  std::string directory_;
  std::vector<std::string> names_;
  std::vector<std::string> before_;
};

// Pads directory's fonts.dir with comment lines to size bytes, so that a
// file size limit can sit between the size of a new .FON file and that of
// the index.
void PadIndex(const std::string& directory, size_t size);

// The permission bits of path; 0 when it does not exist.
unsigned ModeOf(const std::string& path);

bool Contains(const std::string& text, const std::string& part);

// What a run of the command-line tool printed and how it ended.
struct CliResult {
  int status;
  std::string output;
};

// Runs the command-line tool with args; its standard error goes into
// output too unless merge_errors is false.
CliResult Cli(std::vector<std::string> args, bool merge_errors = true);

}  // namespace testing_support
