// SPDX-License-Identifier: MIT
#include "operations/SourceInWorker.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "convert/FontFileType.h"
#include "convert/FontStatus.h"
#include "convert/PcfCheck.h"
#include "operations/ConvertFont.h"
#include "operations/ConvertWindowsFont.h"

namespace {

// Numbers and strings in a frame: a number as 8 bytes, a string as its
// length and its bytes.
void PutNumber(std::string& out, long long value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
void PutText(std::string& out, const std::string& text) {
  PutNumber(out, static_cast<long long>(text.size()));
  out += text;
}

struct Reader {
  const std::string& in;
  size_t at = 0;
  bool ok = true;
  long long Number() {
    long long value = 0;
    if (in.size() - at < sizeof value) {
      ok = false;
      return 0;
    }
    memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return value;
  }
  std::string Text() {
    const long long size = Number();
    if (!ok || size < 0 || static_cast<unsigned long long>(size) > in.size() - at) {
      ok = false;
      return std::string();
    }
    std::string text = in.substr(at, size_t(size));
    at += size_t(size);
    return text;
  }
};

// The image's file bytes, written as the writer writes a file, straight
// into bytes: reserved once at about their size, without a stream buffer
// of their own or a copy of it.
ssize_t AppendTo(void* bytes, const char* data, size_t size) {
  static_cast<std::string*>(bytes)->append(data, size);
  return ssize_t(size);
}
int StayAtTheEnd(void* bytes, off64_t* offset, int whence) {
  // The writer only goes back to the start of what it has not yet written.
  const off64_t end = off64_t(static_cast<std::string*>(bytes)->size());
  return (whence == SEEK_SET && *offset == end) || (whence == SEEK_CUR && *offset == 0) ? (*offset = end, 0)
                                                                                         : -1;
}

int FileBytesOf(const FonImage& image, std::string& bytes) {
  bytes.clear();
  bytes.reserve(image.ResourceBytes() + (64 << 10));
  cookie_io_functions_t calls = {};
  calls.write = AppendTo;
  calls.seek = StayAtTheEnd;
  FILE* stream = fopencookie(&bytes, "w", calls);
  if (!stream) return AllocError;
  setvbuf(stream, nullptr, _IONBF, 0);
  const int status = WriteFonImage(image, stream);
  const bool closed = fclose(stream) == 0;
  return status != Successful ? status : closed ? Successful : AllocError;
}

std::string Encode(const WorkerAnswer& answer) {
  std::string out;
  PutNumber(out, static_cast<long long>(answer.read));
  PutNumber(out, answer.readType);
  PutNumber(out, answer.windowsFont);
  PutNumber(out, answer.xServerRefuses);
  PutNumber(out, answer.status);
  PutNumber(out, answer.writeStatus);
  PutNumber(out, answer.writeError);
  PutText(out, answer.indexName);
  PutText(out, answer.xlfd);
  PutText(out, answer.temporaryName);
  return out;
}

}  // namespace

std::string SourceRequest(const std::string& source, int type, const std::string& temporaryName) {
  std::string out;
  PutNumber(out, type);
  PutText(out, source);
  PutText(out, temporaryName);
  return out;
}

platform::WorkerReply AnswerSourceRequest(const platform::Directory& destination,
                                          const std::string& request) {
  Reader in{request};
  const int type = int(in.Number());
  const std::string source = in.Text();
  std::string temporaryName = in.Text();
  WorkerAnswer answer;
  if (!in.ok) return Encode(answer);
  // A worker's sources come mostly from one directory, walked once.
  static platform::SourceDirectories directories;
  std::string bytes;
  answer.read = ReadSourceFont(source, type, bytes, answer.readType, &directories);
  if (answer.read != SourceOutcome::kDone) return Encode(answer);
  answer.xServerRefuses = answer.readType != kTypeBdfFile && XServerRefusesPcf(bytes);
  if (ConvertsAsWindowsFontBytes(bytes, type)) {
    answer.windowsFont = true;
    return Encode(answer);
  }
  PreparedFont prepared;
  answer.status = PrepareFontBytes(destination, source, bytes, answer.readType, prepared);
  answer.indexName = prepared.indexName;
  answer.xlfd = prepared.xlfd;
  if (answer.status == Successful) answer.status = FileBytesOf(prepared.image, bytes);
  if (answer.status != Successful) return Encode(answer);
  prepared.image = FonImage();
  // Written here, on this process's core: the batch only puts it in place.
  bool made = false;
  const int fd = platform::WriteTemporaryFile(destination, temporaryName, bytes, &made);
  answer.writeStatus = fd >= 0 ? Successful : made ? FonWriteError : BadFontName;
  answer.writeError = fd >= 0 ? 0 : errno;
  answer.temporaryName = temporaryName;
  return platform::WorkerReply(Encode(answer), fd);
}

bool ReadWorkerAnswer(const std::string& reply, WorkerAnswer& answer) {
  Reader in{reply};
  answer.read = static_cast<SourceOutcome>(in.Number());
  answer.readType = int(in.Number());
  answer.windowsFont = in.Number() != 0;
  answer.xServerRefuses = in.Number() != 0;
  answer.status = int(in.Number());
  answer.writeStatus = int(in.Number());
  answer.writeError = int(in.Number());
  answer.indexName = in.Text();
  answer.xlfd = in.Text();
  answer.temporaryName = in.Text();
  return in.ok && in.at == reply.size();
}
