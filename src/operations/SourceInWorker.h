// SPDX-License-Identifier: MIT
// One source of a batch read, loaded and built into its .FON file's bytes
// in a worker process, and the answer sent back to the batch.
#pragma once

#include <string>

#include "convert/SourceFont.h"
#include "platform/posix/Files.h"

// What a worker made of one source.
struct WorkerAnswer {
  SourceOutcome read = SourceOutcome::kUnreadable;
  int readType = 0;
  bool windowsFont = false;  // read, but converted by the batch itself
  bool xServerRefuses = false;  // a PCF source the X server would not open (XServerRefusesPcf)
  int status = 0;            // PrepareFontBytes' status, when read
  std::string indexName;     // once the font has loaded
  std::string xlfd;
  std::string fileBytes;     // the .FON file, when Successful
};

// The request for source, of font file type type.
std::string SourceRequest(const std::string& source, int type);

// In the worker: reads, checks, loads and builds the source the request
// names, as BatchConversion would for destination (the output's name
// comes from it), and encodes the answer.
std::string AnswerSourceRequest(const platform::Directory& destination, const std::string& request);

// The answer a worker's reply holds, the reply taken for its file's bytes;
// false when the reply is no answer.
bool ReadWorkerAnswer(std::string&& reply, WorkerAnswer& answer);
