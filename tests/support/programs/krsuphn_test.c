// SPDX-License-Identifier: MIT
/* A support library for tests: each entry point appends one line
 * describing the call to the file named by $KRSUPHN_LOG (nothing when it
 * is unset):
 *   KRSuppAttach window=0x<hex> first=<n> key=<text> number=<n> instance=0x<hex>
 *   KRSuppDetach attach=0x<hex>
 *   KRSuppOnCommandRange attach=0x<hex> command=<n> text="<text>"
 * Null pointers print as 0x0, a null string as (null). Attach answers
 * 0x1234.
 */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/SupportLibraryApi.h"

#define EXPORT __attribute__((visibility("default")))

EXPORT uint32_t KRSuppAttach(void* window, int firstCommand, const char* key, int number,
                             void* instance);
EXPORT void KRSuppDetach(uint32_t attach);
EXPORT void KRSuppOnCommandRange(uint32_t attach, int command, const char* text);

/* The entry points must keep the types the loader casts them to. */
static const KRSuppAttachFn kCheckAttach = KRSuppAttach;
static const KRSuppDetachFn kCheckDetach = KRSuppDetach;
static const KRSuppOnCommandRangeFn kCheckCommand = KRSuppOnCommandRange;

static void Log(const char* line, int size) {
  const char* path = getenv("KRSUPHN_LOG");
  if (!path || !*path || size < 0) return;
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t ignored = write(fd, line, (size_t)size);
  (void)ignored;
  close(fd);
}

static int Clamp(int n, size_t capacity) {
  return n < 0 ? -1 : (n >= (int)capacity ? (int)capacity - 1 : n);
}

uint32_t KRSuppAttach(void* window, int firstCommand, const char* key, int number,
                      void* instance) {
  char line[1024];
  int n = snprintf(line, sizeof line,
                   "KRSuppAttach window=0x%lx first=%d key=%s number=%d instance=0x%lx\n",
                   (unsigned long)(uintptr_t)window, firstCommand, key ? key : "(null)", number,
                   (unsigned long)(uintptr_t)instance);
  Log(line, Clamp(n, sizeof line));
  (void)kCheckAttach;
  return 0x1234;
}

void KRSuppDetach(uint32_t attach) {
  char line[64];
  int n = snprintf(line, sizeof line, "KRSuppDetach attach=0x%x\n", (unsigned)attach);
  Log(line, Clamp(n, sizeof line));
  (void)kCheckDetach;
}

void KRSuppOnCommandRange(uint32_t attach, int command, const char* text) {
  char line[1024];
  int n = snprintf(line, sizeof line, "KRSuppOnCommandRange attach=0x%x command=%d text=\"%s\"\n",
                   (unsigned)attach, command, text ? text : "(null)");
  Log(line, Clamp(n, sizeof line));
  (void)kCheckCommand;
}
