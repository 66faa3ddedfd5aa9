// SPDX-License-Identifier: MIT
// The notice the program shows while another process holds a font
// directory's lock: on the screen while the wait lasts, gone when it ends,
// for a wait on the main thread and for one on another thread.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/posix/DirectoryLock.h"
#include "platform/wx/LockWaitNotice.h"
#include "res/StringTable.h"
#include "support/TestFiles.h"
#include "support/gui/GuiTest.h"

// Last: its macros (None, Bool, Status) would rename what the headers above
// declare.
#include <X11/Xlib.h>

namespace {

using testing_support::ScratchDir;

// Another process holding the lock of a directory until Release.
class LockHolder {
 public:
  explicit LockHolder(const std::string& directory) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    const std::string file = directory + testing_support::kDirectoryLockFile;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release_[1]);
      const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0200);
      if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
      char c = 1;
      if (write(ready[1], &c, 1) != 1) _exit(1);
      while (read(release_[0], &c, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release_[0]);
    char c = 0;
    held_ = read(ready[0], &c, 1) == 1;
    close(ready[0]);
  }
  ~LockHolder() { Release(); }
  void Release() {
    if (release_[1] >= 0) close(release_[1]);
    release_[1] = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool held() const { return held_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool held_ = false;
};

std::string Title() { return StringText(ids::kTitle); }

// The notice among the toolkit's windows, shown; null when there is none.
wxTopLevelWindow* ShownNotice() {
  for (wxWindow* window : wxTopLevelWindows)
    if (window->IsShown() && window->GetLabel().ToStdString(wxConvUTF8) == Title())
      return static_cast<wxTopLevelWindow*>(window);
  return nullptr;
}

std::string TextOf(wxWindow* window) {
  std::string text;
  for (wxWindow* child : window->GetChildren()) {
    if (auto* label = dynamic_cast<wxStaticText*>(child)) text += label->GetLabel().ToStdString(wxConvUTF8);
    text += TextOf(child);
  }
  return text;
}

// Whether the X server shows a top-level window of the title: what a user
// sees, asked over a connection of its own while the main thread waits.
bool ServerShowsWindowTitled(Display* display, const std::string& title) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, children[i], &name) && name && title == name &&
        XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
      found = true;
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

class LockWaitNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallLockWaitNotice(); }
  void TearDown() override {
    platform::SetLockWaitNotice(nullptr);
    PumpEvents();
  }
  ScratchDir dir_;
};

// The main thread waits without its event loop: the notice is on the
// screen all the same, and gone when the lock is taken.
TEST_F(LockWaitNoticeTest, AWaitOnTheMainThreadShowsTheNoticeUntilItEnds) {
  LockHolder holder(dir_.path());
  ASSERT_TRUE(holder.held());
  std::atomic<bool> seen{false};
  std::thread watcher([&] {
    Display* display = XOpenDisplay(nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (display && !seen && std::chrono::steady_clock::now() < deadline) {
      if (ServerShowsWindowTitled(display, Title())) seen = true;
      else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (display) XCloseDisplay(display);
    holder.Release();
  });
  bool locked;
  {
    const platform::DirectoryLock lock(platform::Directory(dir_.path()));
    locked = lock.locked();
  }
  watcher.join();
  EXPECT_TRUE(seen) << "no notice on the screen while the lock was waited for";
  EXPECT_TRUE(locked);
  PumpEvents();
  EXPECT_EQ(ShownNotice(), nullptr);
}

// A batch's writer waits on a thread of its own: the main thread shows the
// notice, with the message the command-line tool gives, and closes it.
TEST_F(LockWaitNoticeTest, AWaitOnAnotherThreadShowsTheNoticeUntilItEnds) {
  LockHolder holder(dir_.path());
  ASSERT_TRUE(holder.held());
  std::atomic<bool> done{false};
  bool locked = false;
  std::thread waiter([&] {
    const platform::DirectoryLock lock(platform::Directory(dir_.path()));
    locked = lock.locked();
    done = true;
  });
  wxTopLevelWindow* notice = nullptr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!notice && std::chrono::steady_clock::now() < deadline) {
    PumpEvents();
    notice = ShownNotice();
  }
  ASSERT_NE(notice, nullptr);
  // The text as the command-line tool says it, but for the line breaks of
  // its wrapping.
  std::string text = TextOf(notice);
  for (char& c : text)
    if (c == '\n') c = ' ';
  const std::string process = "process " + std::to_string(holder.pid()) + " (gui_tests)";
  EXPECT_EQ(text, FormatString(ids::kWaitingForLock, dir_.path().c_str(), process.c_str(), 30));
  holder.Release();
  while (!done) PumpEvents();
  waiter.join();
  PumpEvents();
  EXPECT_TRUE(locked);
  EXPECT_EQ(ShownNotice(), nullptr);
}

}  // namespace
