// SPDX-License-Identifier: MIT
// The real program, started as a user starts it: one copy per user, a
// second start brings the first forward, a killed copy blocks nothing.
#include <gtest/gtest.h>
// After the test framework: X11's macros (None, Bool) clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/Desktop.h"
#include "support/TestFiles.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
const std::string kProgram = std::string(GLYPHDESK_TEST_BINARY_DIR) + "/glyphdesk";
const char kTitle[] = "Tarnwick Font Manager";

pid_t Start(const std::string& directory) {
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  char* argv[] = {const_cast<char*>(kProgram.c_str()), nullptr};
  int rc = posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// The exit status of pid, or -1 when it is still running after seconds.
int WaitExit(pid_t pid, int seconds) {
  auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// The process a top-level window belongs to, from _NET_WM_PID; 0 if unknown.
pid_t WindowPid(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  pid_t pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && count == 1 && format == 32)
    pid = pid_t(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

// A window's title as UTF-8: _NET_WM_NAME, which a title with a dash in it
// needs, else WM_NAME.
std::string TitleOf(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
                         False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 8)
    title.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  char* name = nullptr;
  if (title.empty() && XFetchName(display, window, &name) && name) title = name;
  if (name) XFree(name);
  return title;
}

// The window whose title begins with kTitle of process pid (this test process may hold
// windows of that title too, from tests of the main window).
Window FindWindowOf(Display* display, pid_t pid) {
  Window root, parent, *children = nullptr, found = 0;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count && !found; ++i) {
    // The title goes on with the destination folder.
    if (TitleOf(display, children[i]).rfind(kTitle, 0) == 0 && WindowPid(display, children[i]) == pid)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

Window WaitWindow(Display* display, pid_t pid, int seconds) {
  auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    if (Window w = FindWindowOf(display, pid)) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}

// The number of top-level windows of process pid.
int CountWindows(Display* display, pid_t pid) {
  Window root, parent, *children = nullptr;
  unsigned count = 0, found = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count; ++i)
    if (WindowPid(display, children[i]) == pid) ++found;
  if (children) XFree(children);
  return int(found);
}

bool IsMapped(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Asks the window to close, as its close box does.
void RequestClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A busy virtual server may refuse a connection now and then.
    for (int attempt = 0; attempt < 20 && !display_; ++attempt) {
      display_ = XOpenDisplay(nullptr);
      if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!display_) GTEST_SKIP() << "no X display";
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  }
  void TearDown() override {
    for (pid_t pid : started_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    started_.clear();
    if (display_) XCloseDisplay(display_);
  }
  pid_t Launch() {
    pid_t pid = Start(work.path());
    // A failed start must never put -1 here: killing -1 kills every process.
    if (pid > 0) started_.push_back(pid);
    EXPECT_GT(pid, 0) << "cannot start " << kProgram;
    return pid;
  }
  void Reaped(pid_t pid) { started_.erase(std::remove(started_.begin(), started_.end(), pid), started_.end()); }

  testing_support::ScratchDir runtime, work;
  Display* display_ = nullptr;
  std::vector<pid_t> started_;
};

TEST_F(SingleInstanceTest, SecondStartBringsTheFirstForward) {
  pid_t first = Launch();
  ASSERT_GT(first, 0);
  Window window = WaitWindow(display_, first, 20);
  ASSERT_NE(window, 0u) << "the first copy shows no window";
  XUnmapWindow(display_, window);
  XFlush(display_);

  pid_t second = Launch();
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitExit(second, 20), 0);
  Reaped(second);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  XSync(display_, False);
  EXPECT_EQ(CountWindows(display_, second), 0) << "the second copy showed a window";
  EXPECT_TRUE(IsMapped(display_, window));

  RequestClose(display_, window);
  EXPECT_EQ(WaitExit(first, 20), 0) << "a normal close ends with status 0";
  Reaped(first);
}

// The desktop's launcher knows the program's window by the menu entry's
// StartupWMClass: the class part of the window's WM_CLASS.
TEST_F(SingleInstanceTest, TheWindowClassIsTheMenuEntrysStartupWMClass) {
  const std::string entry = testing_support::ReadFile(std::string(GLYPHDESK_SOURCE_DIR) +
                                                      "/packaging/org.tarnwick.glyphdesk.desktop");
  const std::string key = "\nStartupWMClass=";
  const size_t at = entry.find(key);
  ASSERT_NE(at, std::string::npos) << "the menu entry names no StartupWMClass";
  const std::string wanted = entry.substr(at + key.size(), entry.find('\n', at + 1) - at - key.size());
  pid_t first = Launch();
  ASSERT_GT(first, 0);
  const Window window = WaitWindow(display_, first, 20);
  ASSERT_NE(window, 0u);
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(display_, window, &hint), 0);
  const std::string windowClass = hint.res_class ? hint.res_class : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  EXPECT_EQ(windowClass, wanted);
  RequestClose(display_, window);
  EXPECT_EQ(WaitExit(first, 20), 0);
  Reaped(first);
}

// A copy of this user's that runs on another display (held here by the
// test itself, which shows no main window): the second start finds no
// window to bring forward and says so instead of ending without a word.
TEST_F(SingleInstanceTest, ASecondStartWhileACopyRunsElsewhereSaysSo) {
  platform::RunningFlag elsewhere;
  ASSERT_EQ(elsewhere.Acquire(), platform::RunningFlag::Result::kAcquired);
  pid_t second = Launch();
  ASSERT_GT(second, 0);
  const Window message = WaitWindow(display_, second, 20);
  ASSERT_NE(message, 0u) << "the second copy ended without a word";
  RequestClose(display_, message);
  EXPECT_EQ(WaitExit(second, 20), 0);
  Reaped(second);
}

TEST_F(SingleInstanceTest, AKilledCopyDoesNotBlockTheNextStart) {
  pid_t first = Launch();
  ASSERT_GT(first, 0);
  ASSERT_NE(WaitWindow(display_, first, 20), 0u);
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  Reaped(first);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  pid_t next = Launch();
  ASSERT_GT(next, 0);
  ASSERT_NE(WaitWindow(display_, next, 20), 0u) << "the next start shows no window";
  EXPECT_EQ(WaitExit(next, 1), -1) << "the next copy runs";
}

}  // namespace
