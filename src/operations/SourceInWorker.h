// SPDX-License-Identifier: MIT
// One source of a batch read, loaded, built into its .FON file and written
// under a temporary name in a worker process, and the answer sent back to
// the batch, the file's descriptor with it.
#pragma once

#include <string>

#include "convert/SourceFont.h"
#include "platform/posix/Files.h"
#include "platform/posix/WorkerProcesses.h"

// What a worker made of one source.
struct WorkerAnswer {
  SourceOutcome read = SourceOutcome::kUnreadable;
  int readType = 0;
  bool windowsFont = false;  // read, but converted by the batch itself
  bool xServerRefuses = false;  // a PCF source the X server would not open (XServerRefusesPcf)
  int status = 0;            // PrepareFontBytes' status, when read
  std::string indexName;     // once the font has loaded
  std::string xlfd;
  // When Successful: how writing its file went (WritePreparedFont's
  // status), and the temporary file's name in the destination, whose
  // descriptor came with the answer.
  int writeStatus = 0;
  int writeError = 0;  // its errno, when writing failed
  std::string temporaryName;
};

// The request for source, of font file type type, its file to be written
// under temporaryName (platform::NewTemporaryName) where that is free.
std::string SourceRequest(const std::string& source, int type, const std::string& temporaryName);

// In the worker: reads, checks, loads and builds the source the request
// names, as BatchConversion would for destination (the output's name
// comes from it), writes the file under a temporary name there, and
// encodes the answer, the file's descriptor sent with it.
platform::WorkerReply AnswerSourceRequest(const platform::Directory& destination,
                                          const std::string& request);

// The answer a worker's reply holds; false when the reply is no answer.
bool ReadWorkerAnswer(const std::string& reply, WorkerAnswer& answer);
