// SPDX-License-Identifier: MIT
// The command-line tool run as a benchmark's step, timed.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// Runs the tool at cli with args, its output thrown away; the wall time in
// seconds. Exits the benchmark when the tool fails: an exit status above
// worstStatus (check exits 1 for a directory the server would refuse).
inline double TimeTool(const std::string& cli, const std::vector<std::string>& args,
                       int worstStatus = 0) {
  std::vector<char*> argv{const_cast<char*>(cli.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execv(cli.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) > worstStatus) {
    fprintf(stderr, "%s %s failed (status %d)\n", cli.c_str(), args.front().c_str(), status);
    exit(1);
  }
  return seconds;
}

}  // namespace bench
