// SPDX-License-Identifier: MIT
/* Stands in for a document viewer (or any program the application starts):
 * appends its first argument as one line to $GLYPHDESK_TEST_VIEWER_LOG.
 * When $GLYPHDESK_TEST_VIEWER_TIME_LOG is set it also appends the moment it
 * ran there, in CLOCK_MONOTONIC milliseconds (the clock of
 * std::chrono::steady_clock), for tests that check when a program starts.
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int Append(const char* path, const char* line) {
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return 1;
  size_t size = strlen(line);
  int ok = write(fd, line, size) == (ssize_t)size;
  close(fd);
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  const char* time_log = getenv("GLYPHDESK_TEST_VIEWER_TIME_LOG");
  if (time_log && *time_log) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char stamp[64];
    snprintf(stamp, sizeof stamp, "%lld\n",
             (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000);
    Append(time_log, stamp);
  }
  const char* log = getenv("GLYPHDESK_TEST_VIEWER_LOG");
  if (!log || !*log) return 0;
  size_t size = argc > 1 ? strlen(argv[1]) : 0;
  char* line = malloc(size + 2);
  if (!line) return 1;
  memcpy(line, argc > 1 ? argv[1] : "", size);
  line[size] = '\n';
  line[size + 1] = '\0';
  int status = Append(log, line);
  free(line);
  return status;
}
