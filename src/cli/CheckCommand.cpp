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
  for (const DirectoryProblem& problem : problems) {
    std::string where = problem.file;
    if (problem.line > 0) where += ":" + std::to_string(problem.line);
    const char* kind = problem.severity == ProblemSeverity::kIgnoredByServer ? "warning: " : "";
    printf("%s: %s%s\n", PrintableName(where).c_str(), kind, PrintableName(problem.explanation).c_str());
  }
  if (!RejectsDirectory(problems)) return kExitOk;
  // The verdict goes to the error stream: after the problems, not amid them.
  fflush(stdout);
  Complain("glyphdesk-cli: " + PrintableName(args[0]) + ": the X server would refuse this font directory");
  return kExitFailed;
}
