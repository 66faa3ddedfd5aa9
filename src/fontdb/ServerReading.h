// SPDX-License-Identifier: MIT
// What the X server's readers of a font directory's files share: the
// problems they find, the bytes of a text or an open file one at a time,
// and the file opened as the server opens it.
//
// The X font library reads a directory's fonts.dir and its alias file with
// strict rules of its own, and one line it cannot take makes it refuse the
// whole directory: the server then reports a bad font path element and none
// of the directory's fonts can be used. The readers (fontdb/ServerFontsDir.h,
// alias/ServerAliasFile.h) follow those rules as the server applies them
// (they were found by setting font paths on a real server, and the tests
// hold them to one), so that a problem is found before the server finds it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What a problem does to the directory.
enum class ProblemSeverity {
  kRejectsDirectory,  // the server refuses the whole directory
  kIgnoredByServer,   // the server takes the directory but ignores or misreads this
};

// One problem of a directory's files.
struct DirectoryProblem {
  // The path of the file the problem is in, as the directory and the name
  // were given or found.
  std::string file;
  // The line the problem starts on, counted from 1 (CR LF, a lone CR and a
  // lone LF each end one line); 0 when it is the file's as a whole (missing,
  // unreadable, not listed).
  int line = 0;
  ProblemSeverity severity = ProblemSeverity::kRejectsDirectory;
  // Plain words for the user, without the file and line.
  std::string explanation;
};

// Whether any of problems makes the server refuse the directory.
bool RejectsDirectory(const std::vector<DirectoryProblem>& problems);

// Where problem is, as the check names it: the file, and ":LINE" after it
// when the problem is on a line.
std::string ProblemPlace(const DirectoryProblem& problem);
// What problem is: its explanation, after "warning: " when the server
// takes the directory all the same.
std::string ProblemReason(const DirectoryProblem& problem);

// The first problem of problems that makes the server refuse the directory;
// null when there is none. Points into problems.
const DirectoryProblem* FirstRejection(const std::vector<DirectoryProblem>& problems);

namespace server_reading {

// The server refuses an alias name of 1024 bytes or more, and cuts a
// fonts.dir file or font name after 1023 bytes.
constexpr size_t kMaxNameBytes = 1023;

// A name in a message: control bytes spelled out, and long names cut, so
// that one message stays one readable line.
std::string Shown(const std::string& name);

// The server's names are C strings: whatever follows a NUL byte is no part
// of them when it compares.
std::string UpToNul(const std::string& s);
// s up to a NUL byte, lowered as the server lowers names.
std::string ServerLowered(const std::string& s);

DirectoryProblem Rejection(const std::string& file, int line, std::string explanation);
DirectoryProblem Warning(const std::string& file, int line, std::string explanation);

// A byte of a ByteSource (-1 at the end) that ends a line.
bool IsLineEndByte(int c);

// The bytes of a text or of an open file, one at a time. A file is read in
// blocks, so that no file, however large, is held whole; only what a reader
// keeps of it grows.
class ByteSource {
 public:
  explicit ByteSource(const std::string& text) : text_(&text) {}
  explicit ByteSource(FILE* file) : file_(file) {}

  // The next byte (0 to 255) without taking it; -1 at the end.
  int Peek() {
    if (text_) return position_ < text_->size() ? static_cast<unsigned char>((*text_)[position_]) : -1;
    if (position_ == buffer_.size() && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[position_]);
  }

  // The next byte, taken; -1 at the end. Counts the lines: CR, LF and the
  // pair CR LF each end one.
  int Get() {
    const int c = Peek();
    if (c == -1) return -1;
    ++position_;
    if (c == '\r' || (c == '\n' && previous_ != '\r')) ++line_;
    previous_ = c;
    return c;
  }

  // The line the next byte is on, from 1.
  int line() const { return line_; }
  // Whether reading the file failed before its end.
  bool failed() const { return failed_; }

 private:
  bool Fill();

  const std::string* text_ = nullptr;
  FILE* file_ = nullptr;
  std::string buffer_;
  size_t position_ = 0;
  int line_ = 1;
  int previous_ = -1;
  bool failed_ = false;
};

// How reading a file that opened went.
enum class FileRead { kRead, kDirectory, kStoppedEarly };

// Opens path as the server does (no letter case resolved) and, unless it is
// a directory, hands its bytes to read. Returns the errno of the open, 0
// when it opened; outcome then says how the reading went. Opened without
// blocking and by the file services' link rule: a FIFO or device is refused
// (EINVAL) rather than waited on, a link another user made (EPERM) is not
// followed, and a file larger than any index (EFBIG) is not read.
int ReadServerFile(const std::string& path, void (*read)(ByteSource&, void*), void* context,
                   FileRead& outcome);

template <typename Read>
int ReadServerFile(const std::string& path, Read read, FileRead& outcome) {
  return ReadServerFile(
      path, [](ByteSource& in, void* context) { (*static_cast<Read*>(context))(in); }, &read, outcome);
}

}  // namespace server_reading
