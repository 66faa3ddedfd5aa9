// SPDX-License-Identifier: MIT
#include "fontdb/ServerReading.h"

#include <cerrno>

#include "convert/XFontLib.h"
#include "fontdb/TextScan.h"
#include "platform/posix/Files.h"

bool RejectsDirectory(const std::vector<DirectoryProblem>& problems) {
  return FirstRejection(problems) != nullptr;
}

std::string ProblemPlace(const DirectoryProblem& problem) {
  return problem.line > 0 ? problem.file + ":" + std::to_string(problem.line) : problem.file;
}

std::string ProblemReason(const DirectoryProblem& problem) {
  return problem.severity == ProblemSeverity::kIgnoredByServer ? "warning: " + problem.explanation
                                                                : problem.explanation;
}

const DirectoryProblem* FirstRejection(const std::vector<DirectoryProblem>& problems) {
  for (const DirectoryProblem& p : problems)
    if (p.severity == ProblemSeverity::kRejectsDirectory) return &p;
  return nullptr;
}

namespace server_reading {

std::string Shown(const std::string& name) {
  constexpr size_t kShownBytes = 60;
  std::string out = "'";
  for (size_t i = 0; i < name.size() && i < kShownBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char hex[8];
          snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  if (name.size() > kShownBytes) out += "...";
  return out + "'";
}

std::string UpToNul(const std::string& s) { return s.substr(0, s.find('\0')); }

std::string ServerLowered(const std::string& s) { return xfont::Lowered(UpToNul(s)); }

bool IsLineEndByte(int c) { return c != -1 && IsLineEnd(static_cast<char>(c)); }

bool ByteSource::Fill() {
  if (!file_ || failed_) return false;
  constexpr size_t kBlock = 64 * 1024;
  buffer_.resize(kBlock);
  const size_t n = fread(&buffer_[0], 1, kBlock, file_);
  if (n == 0 && ferror(file_)) failed_ = true;
  buffer_.resize(n);
  position_ = 0;
  return n > 0;
}

namespace {

DirectoryProblem Problem(const std::string& file, int line, ProblemSeverity severity,
                         std::string explanation) {
  DirectoryProblem p;
  p.file = file;
  p.line = line;
  p.severity = severity;
  p.explanation = std::move(explanation);
  return p;
}

}  // namespace

DirectoryProblem Rejection(const std::string& file, int line, std::string explanation) {
  return Problem(file, line, ProblemSeverity::kRejectsDirectory, std::move(explanation));
}

DirectoryProblem Warning(const std::string& file, int line, std::string explanation) {
  return Problem(file, line, ProblemSeverity::kIgnoredByServer, std::move(explanation));
}

namespace {

// The errno of opening path, 0 when it opened; the file comes back in file.
// Opened without blocking and by the file services' link rule: a FIFO or
// device is refused (EINVAL) rather than waited on, a link another user
// made (EPERM) is not followed, a directory is not opened (EISDIR), and a
// file larger than any index (EFBIG) is not read.
int Open(const std::string& path, FILE*& file) {
  file = platform::OpenExactFile(path);
  if (!file) return errno ? errno : EIO;
  if (platform::StreamSize(file) > platform::kMaxAdminFileBytes) {
    fclose(file);
    file = nullptr;
    return EFBIG;
  }
  return 0;
}

}  // namespace

int ReadServerFile(const std::string& path, void (*read)(ByteSource&, void*), void* context,
                   FileRead& outcome) {
  FILE* file = nullptr;
  const int error = Open(path, file);
  if (error == EISDIR) {
    outcome = FileRead::kDirectory;
    return 0;
  }
  if (error) return error;
  ByteSource in(file);
  read(in, context);
  outcome = in.failed() ? FileRead::kStoppedEarly : FileRead::kRead;
  fclose(file);
  return 0;
}

}  // namespace server_reading
