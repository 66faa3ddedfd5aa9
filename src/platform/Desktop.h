// SPDX-License-Identifier: MIT
// Services of the desktop the program runs on: other programs' windows,
// registered messages, starting programs, the running flag and the suite's
// configuration. Declared without any X11 or toolkit type, so that callers
// outside the platform layer stay portable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A top-level window of the display: an X11 window id, 0 for none.
using WindowId = unsigned long;

// The first top-level window whose title (_NET_WM_NAME, else WM_NAME) is
// exactly title and whose WM_CLASS class part is exactly className, bytes
// compared as UTF-8 with letter case. An empty argument is not compared;
// with both empty nothing matches. The window manager's client list is
// searched first, then the root's children and, for window managers that
// put each client in a frame, the children of those; unmapped windows
// count, as they do for a window that is merely hidden. 0 when there is
// none or no display can be opened ($DISPLAY unset or unreachable).
// With titleIsPrefix, a title that begins with title matches.
WindowId FindTopLevelWindow(const std::string& title, const std::string& className,
                            bool titleIsPrefix = false);

// Brings a window forward: asks the window manager to activate it (as a
// pager would, so that focus-stealing prevention lets it through) and maps
// and raises it. False without a display or when the window is gone.
bool ActivateWindow(WindowId window);

// Posts the message registered under name (an atom interned from it) to
// window, as a 32-bit client message carrying wParam and lParam; only their
// low 32 bits travel, read back sign-extended. Does not wait for the
// receiver. False without a display, for an empty name or when the window
// is gone.
bool PostRegisteredMessage(WindowId window, const std::string& name, long wParam, long lParam);

// Starts a program from an argument vector, without a shell: argv[0] is
// searched in $PATH unless it holds a '/'. The program inherits the
// environment and the standard streams, runs in a session of its own and is
// never this process's child, so nothing has to reap it. True when the
// program was started (not when it succeeded); false for an empty vector or
// a program that cannot be executed.
bool StartProgram(const std::vector<std::string>& argv);
// Whether program (a path, or a name looked up in $PATH) is an executable
// regular file, so that StartProgram can be expected to start it. A caller
// that must undo something to start a program asks this first.
bool CanStartProgram(const std::string& program);

// Opens the document at path in the desktop's viewer for its kind
// (xdg-open; the program named by $GLYPHDESK_HELP_VIEWER instead when set).
// True when the viewer was started.
bool OpenDocument(const std::string& path);
// Whether OpenDocument has a viewer to start: $GLYPHDESK_HELP_VIEWER is set,
// or xdg-open is an executable file in $PATH. A machine without a desktop
// environment has none.
bool CanOpenDocuments();

// The single-instance flag "QZVGLYPHDESK": a 4-byte value in a per-user
// file, held under an exclusive lock while the program runs, so that a copy
// that dies never blocks the next start.
class RunningFlag {
 public:
  enum class Result {
    kAcquired,       // this copy runs; the flag reads 1
    kAlreadyRunning, // another live copy holds the flag
    kCannotCreate,   // the flag file cannot be created or opened
    kCannotMap       // the flag file cannot be mapped
  };

  RunningFlag() = default;
  ~RunningFlag();
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;

  // Tests and sets the flag. The lock belongs to this object's open file,
  // so a second RunningFlag in the same process is refused like another
  // copy. A file at the flag path that is a symbolic link, not a regular
  // file or not owned by this user is refused (kCannotCreate) and left
  // alone. A value of 1 left by a copy that died does not count: only the
  // lock does. Calling it again after kAcquired answers kAcquired.
  Result Acquire();
  // Stores 0 and drops the lock. Safe to call when not acquired.
  void Release();
  // The value the flag holds now; 0 when not acquired.
  uint32_t Value() const;
  // Where the flag file lives: $XDG_RUNTIME_DIR/QZVGLYPHDESK, else
  // QZVGLYPHDESK in the user's private $XDG_CACHE_HOME/tarnwick (by
  // default ~/.cache/tarnwick, made 0700 by Acquire), never a shared
  // temporary directory; empty when the user has no home.
  static std::string FlagPath();

 private:
  int fd_ = -1;
  volatile uint32_t* view_ = nullptr;
};

// The suite's configuration: qzvcfg.ini at $QZVCFG_INI, else
// $XDG_CONFIG_HOME/tarnwick/qzvcfg.ini (XDG_CONFIG_HOME defaulting to
// ~/.config). The file is read on every call, so edits apply at once; a
// missing or unreadable file gives the defaults.
//
//   [Suite]
//   InstalledPath=/opt/tarnwick/     ; default: DefaultInstalledPath()
//   SupportKey=...                   ; default: QZV_VezeDizager
//   [Strings]
//   16=/usr/share/fonts/X11/misc ... ; the X server's font path
//
// Section and key names ignore letter case; values keep it. Whitespace
// around names and values is dropped; lines starting with ';' or '#' are
// comments, and so is the rest of a line from a ';' or '#' that follows
// whitespace, unless the value is written in double quotes. Lines that are
// none of these are skipped. The first occurrence of a key counts; an
// empty value counts as unset.
//
// The installation directory, ending in '/': the file's InstalledPath, else
// DefaultInstalledPath(ExecutableDirectory()); empty only when neither the
// file nor /proc gives one.
std::string GetInstalledPath();
// Where the program's data (the user guide, the support library) lies when
// the configuration names no installation directory, for a program in
// executableDirectory (ending in '/'): an installed program in <prefix>/bin/
// finds it in <prefix>/share/glyphdesk/ when that directory exists; anywhere
// else (the build tree) it is the program's own directory. Ends in '/';
// empty for an empty argument.
std::string DefaultInstalledPath(const std::string& executableDirectory);
// Where the architecture-dependent files of the installation lie (the
// support library, the X server program the restart runs), ending in '/':
// the configuration's InstalledPath, as for the data, else
// DefaultLibraryPath(ExecutableDirectory()).
std::string GetInstalledLibraryPath();
// For a program installed in <prefix>/bin/ (its data directory
// <prefix>/share/glyphdesk/ exists): <prefix>/lib/<triplet>/glyphdesk/,
// the architecture's library directory, or <prefix>/libexec/glyphdesk/
// where only that one exists; anywhere else the program's own directory,
// as DefaultInstalledPath. Ends in '/'; empty for an empty argument.
std::string DefaultLibraryPath(const std::string& executableDirectory);
// Configuration string id (16: the X server's font path); empty when unset.
// Not truncated: a caller with a limit applies it.
std::string GetQuilString(int id);
// The key the support library is attached with.
std::string SupportLibraryKey();

// The directory of the running executable, ending in '/'; empty when it
// cannot be read.
std::string ExecutableDirectory();

}  // namespace platform
