// SPDX-License-Identifier: MIT
// check: whether the X server can use a font directory, for scripts and for
// a directory that another tool has written.
#include <cstdio>

#include "cli/Commands.h"
#include "operations/DirectoryCheck.h"
#include "platform/posix/Files.h"

int RunCheck(const Arguments& args) {
  if (args.size() != 1) {
    Complain("Usage: glyphdesk-cli check DIR");
    return kExitUsage;
  }
  if (!platform::IsDirectory(args[0])) {
    Complain("glyphdesk-cli: " + PrintableName(args[0]) + ": no such directory");
    return kExitUsage;
  }
  const std::vector<DirectoryProblem> problems = CheckFontDirectory(args[0]);
  for (const DirectoryProblem& problem : problems)
    printf("%s: %s\n", PrintableName(ProblemPlace(problem)).c_str(),
           PrintableName(ProblemReason(problem)).c_str());
  if (!RejectsDirectory(problems)) return kExitOk;
  // The verdict goes to the error stream: after the problems, not amid them.
  fflush(stdout);
  Complain("glyphdesk-cli: " + PrintableName(args[0]) + ": the X server would refuse this font directory");
  return kExitFailed;
}
