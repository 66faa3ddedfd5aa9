// SPDX-License-Identifier: MIT
#include "platform/Desktop.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestFiles.h"

// Xlib last: its macros (None, Bool, Status, True) would clash with C++
// headers included after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

using platform::RunningFlag;
using platform::WindowId;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// ---------------------------------------------------------------------------
// Helpers

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

std::string TestProgram(const std::string& name) {
  return std::string(GLYPHDESK_TEST_BINARY_DIR) + "/test-programs/" + name;
}

// Waits, bounded, for something another process does. The bound only keeps
// a broken test from hanging; no test depends on how long it takes.
bool WaitUntil(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The complete lines of a file another process appends to.
std::vector<std::string> ReadLines(const std::string& path) {
  std::string text = ReadFile(path);
  std::vector<std::string> lines;
  size_t start = 0, end;
  while ((end = text.find('\n', start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The processes whose parent is this one, zombies included.
std::set<pid_t> ChildrenOfThisProcess() {
  std::set<pid_t> children;
  DIR* proc = opendir("/proc");
  if (!proc) return children;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    long pid = strtol(entry->d_name, &end, 10);
    if (*end || pid <= 0) continue;
    std::string stat = ReadFile(std::string("/proc/") + entry->d_name + "/stat");
    size_t paren = stat.rfind(')');
    if (paren == std::string::npos) continue;
    std::istringstream fields(stat.substr(paren + 1));
    std::string state;
    long ppid = 0;
    fields >> state >> ppid;
    if (ppid == getpid()) children.insert(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return children;
}

uint32_t FileValue(const std::string& path) {
  std::string data = ReadFile(path);
  uint32_t value = 0xFFFFFFFF;
  if (data.size() == sizeof value) memcpy(&value, data.data(), sizeof value);
  return value;
}

std::string Uid() { return std::to_string(geteuid()); }

// The toolkit's X error handler ends the process on errors of connections
// it does not know, such as the tests' own; requests that may fail run
// under this.
class TestErrorTrap {
 public:
  explicit TestErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    failed_ = false;
    previous_ = XSetErrorHandler(&Handle);
  }
  ~TestErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  bool Failed() {
    XSync(display_, False);
    return failed_;
  }

 private:
  static int Handle(Display*, XErrorEvent*) {
    failed_ = true;
    return 0;
  }
  static bool failed_;
  Display* display_;
  XErrorHandler previous_;
};
bool TestErrorTrap::failed_ = false;

// The tests' own connection, for making windows and looking at them.
class TestDisplay {
 public:
  // Retried as the code under test retries: a loaded Xvfb refuses
  // connections for a moment now and then.
  TestDisplay() {
    for (int attempt = 1; attempt <= 25; ++attempt) {
      errno = 0;
      display_ = XOpenDisplay(nullptr);
      if (display_ || (errno != EAGAIN && errno != ECONNRESET && errno != EINTR)) break;
      usleep(10000 * (attempt < 10 ? attempt : 10));
    }
  }
  ~TestDisplay() {
    if (display_) XCloseDisplay(display_);
  }
  Display* get() const { return display_; }
  Window root() const { return DefaultRootWindow(display_); }

  Window Create(Window parent) {
    Window w = XCreateSimpleWindow(display_, parent, 0, 0, 50, 20, 0, 0, 0);
    XSync(display_, False);
    return w;
  }
  void SetWmName(Window w, const std::string& latin1) {
    XChangeProperty(display_, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()),
                    static_cast<int>(latin1.size()));
  }
  void SetNetWmName(Window w, const std::string& utf8) {
    XChangeProperty(display_, w, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
  }
  void SetClass(Window w, const std::string& instance, const std::string& className) {
    std::string value = instance + '\0' + className + '\0';
    XChangeProperty(display_, w, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()),
                    static_cast<int>(value.size()));
  }
  Atom Intern(const char* name) { return XInternAtom(display_, name, False); }
  bool RootHas(const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, root(), Intern(property), 0, 1, False, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    if (data) XFree(data);
    return type != 0;
  }
  int MapState(Window w) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, w, &attributes)) return -1;
    return attributes.map_state;
  }
  // The top of the root's stack.
  Window Topmost() {
    Window rootReturn, parent, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display_, root(), &rootReturn, &parent, &children, &count);
    Window top = count ? children[count - 1] : 0;
    if (children) XFree(children);
    return top;
  }

 private:
  Display* display_ = nullptr;
};

// The stand-in for the X server: a "TarnClass" window in its own process.
class Peer {
 public:
  explicit Peer(const std::string& title) : title_(title), log_(dir_ / "messages.log") {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string program = TestProgram("tarnclass_peer");
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(title_.c_str()),
                               const_cast<char*>(log_.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (pid_ > 0) ReadAnnouncement(out[0]);
    close(out[0]);
  }
  ~Peer() { Stop(); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // Whether it said "ready" and which window it made.
  bool ready() const { return ready_ && window_ != 0; }
  WindowId window() const { return window_; }
  const std::string& title() const { return title_; }
  std::vector<std::string> Messages() const { return ReadLines(log_); }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  void ReadAnnouncement(int fd) {
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (text.find("\nwindow ") == std::string::npos ||
           text.find('\n', text.find("\nwindow ") + 1) == std::string::npos) {
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now())
                                      .count());
      if (left <= 0) return;
      pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) return;
      char buffer[256];
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) return;
      text.append(buffer, static_cast<size_t>(n));
    }
    ready_ = text.compare(0, 6, "ready\n") == 0;
    window_ = strtoul(text.c_str() + text.find("\nwindow ") + 8, nullptr, 10);
  }

  ScratchDir dir_;
  std::string title_;
  std::string log_;
  pid_t pid_ = -1;
  bool ready_ = false;
  WindowId window_ = 0;
};

std::string PeerTitle() { return "glyphdesk test peer " + std::to_string(getpid()); }

// ---------------------------------------------------------------------------
// Finding windows

class FindWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(display_.get(), nullptr) << "these tests need an X display"; }
  TestDisplay display_;
};

TEST_F(FindWindowTest, MatchesTitlesAndClassesExactly) {
  TestDisplay& d = display_;
  Window plain = d.Create(d.root());
  d.SetWmName(plain, "glyphdesk test: Plain Title");
  d.SetClass(plain, "plaininst", "GlyphdeskTestPlain");
  Window utf8 = d.Create(d.root());
  d.SetNetWmName(utf8, "glyphdesk test: Gr\u00f6\u00dfe \u2013 Titel");
  d.SetWmName(utf8, "glyphdesk test: Ascii Fallback");
  d.SetClass(utf8, "utf8inst", "GlyphdeskTestUtf8");
  Window latin1 = d.Create(d.root());
  d.SetWmName(latin1, "glyphdesk test: Caf\xe9");
  Window instance = d.Create(d.root());
  d.SetClass(instance, "GlyphdeskTestInstance", "GlyphdeskTestOther");
  // A reparenting window manager's frame, holding the client one level
  // down, and a client nested two levels down.
  Window frame = d.Create(d.root());
  Window framed = d.Create(frame);
  d.SetWmName(framed, "glyphdesk test: Framed");
  d.SetClass(framed, "framedinst", "GlyphdeskTestFramed");
  Window outer = d.Create(d.root());
  Window inner = d.Create(outer);
  Window deep = d.Create(inner);
  d.SetWmName(deep, "glyphdesk test: Too Deep");
  XSync(d.get(), False);

  struct Case {
    const char* label;
    std::string title;
    std::string className;
    Window expected;
  } cases[] = {
      {"exact title", "glyphdesk test: Plain Title", "", plain},
      {"prefix of a title", "glyphdesk test: Plain", "", 0},
      {"title with a trailing space", "glyphdesk test: Plain Title ", "", 0},
      {"title in other letter case", "glyphdesk test: plain title", "", 0},
      {"UTF-8 _NET_WM_NAME", "glyphdesk test: Gr\u00f6\u00dfe \u2013 Titel", "", utf8},
      {"WM_NAME behind a _NET_WM_NAME", "glyphdesk test: Ascii Fallback", "", 0},
      {"Latin-1 WM_NAME", "glyphdesk test: Caf\u00e9", "", latin1},
      {"class", "", "GlyphdeskTestPlain", plain},
      {"class in other letter case", "", "glyphdesktestplain", 0},
      {"instance part is not the class", "", "GlyphdeskTestInstance", 0},
      {"class part", "", "GlyphdeskTestOther", instance},
      {"title and its class", "glyphdesk test: Plain Title", "GlyphdeskTestPlain", plain},
      {"title and another's class", "glyphdesk test: Plain Title", "GlyphdeskTestUtf8", 0},
      {"client in a frame by title", "glyphdesk test: Framed", "", framed},
      {"client in a frame by class", "", "GlyphdeskTestFramed", framed},
      {"two levels down", "glyphdesk test: Too Deep", "", 0},
      {"nothing asked", "", "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::FindTopLevelWindow(c.title, c.className), c.expected) << c.label;

  for (Window w : {plain, utf8, latin1, instance, frame, outer}) XDestroyWindow(d.get(), w);
  XSync(d.get(), False);
  EXPECT_EQ(platform::FindTopLevelWindow("glyphdesk test: Plain Title", ""), 0u)
      << "a destroyed window";
}

TEST_F(FindWindowTest, UsesTheWindowManagersClientList) {
  TestDisplay& d = display_;
  if (d.RootHas("_NET_CLIENT_LIST")) GTEST_SKIP() << "a window manager owns the client list";
  // A client nested deeper than the tree walk looks, as some window
  // managers nest them, is found through the list.
  Window outer = d.Create(d.root());
  Window inner = d.Create(outer);
  Window client = d.Create(inner);
  d.SetWmName(client, "glyphdesk test: Listed");
  Window unlisted = d.Create(d.root());
  d.SetWmName(unlisted, "glyphdesk test: Unlisted");
  unsigned long list[] = {client};
  XChangeProperty(d.get(), d.root(), d.Intern("_NET_CLIENT_LIST"), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(list), 1);
  XSync(d.get(), False);

  EXPECT_EQ(platform::FindTopLevelWindow("glyphdesk test: Listed", ""), client);
  EXPECT_EQ(platform::FindTopLevelWindow("glyphdesk test: Unlisted", ""), unlisted)
      << "a window not (yet) in the list";

  XDeleteProperty(d.get(), d.root(), d.Intern("_NET_CLIENT_LIST"));
  XDestroyWindow(d.get(), outer);
  XDestroyWindow(d.get(), unlisted);
  XSync(d.get(), False);
}

TEST(DesktopPeerTest, FindsThePeerByClassAndTitle) {
  WindowId window;
  {
    Peer peer(PeerTitle());
    ASSERT_TRUE(peer.ready());
    window = peer.window();
    EXPECT_EQ(platform::FindTopLevelWindow("", "TarnClass"), window);
    EXPECT_EQ(platform::FindTopLevelWindow(peer.title(), ""), window);
    EXPECT_EQ(platform::FindTopLevelWindow(peer.title(), "TarnClass"), window);
  }
  EXPECT_EQ(platform::FindTopLevelWindow("", "TarnClass"), 0u) << "after the peer ended";
}

TEST(DesktopPeerTest, NothingWithoutADisplay) {
  Peer peer(PeerTitle());
  ASSERT_TRUE(peer.ready());
  struct Case {
    const char* label;
    const char* display;
  } cases[] = {
      {"DISPLAY unset", nullptr},
      {"DISPLAY empty", ""},
      {"DISPLAY naming no server", ":4242"},
  };
  for (const Case& c : cases) {
    ScopedEnv env("DISPLAY", c.display);
    EXPECT_EQ(platform::FindTopLevelWindow("", "TarnClass"), 0u) << c.label;
    EXPECT_EQ(platform::FindTopLevelWindow(peer.title(), ""), 0u) << c.label;
    EXPECT_FALSE(platform::ActivateWindow(peer.window())) << c.label;
    EXPECT_FALSE(platform::PostRegisteredMessage(peer.window(), "BrennixUpdateConfiguration", 5, 0))
        << c.label;
  }
  EXPECT_EQ(platform::FindTopLevelWindow("", "TarnClass"), peer.window()) << "DISPLAY restored";
  EXPECT_TRUE(peer.Messages().empty());
}

// ---------------------------------------------------------------------------
// Registered messages

TEST(DesktopPeerTest, PostedMessagesArriveInOrderWithTheirValues) {
  Peer peer(PeerTitle());
  ASSERT_TRUE(peer.ready());
  struct Case {
    const char* name;
    long wParam, lParam;
  } cases[] = {
      {"BrennixUpdateConfiguration", 5, 0},
      {"GlyphdeskTestMessage", -1, 2147483647},
      {"BrennixUpdateConfiguration", 0, -2147483648L},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(platform::PostRegisteredMessage(peer.window(), c.name, c.wParam, c.lParam))
        << c.name;

  ASSERT_TRUE(WaitUntil([&] { return peer.Messages().size() >= 3; }));
  std::vector<std::string> lines = peer.Messages();
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    std::istringstream fields(lines[i]);
    std::string name;
    long wParam = 0, lParam = 0;
    long long ms = -1;
    fields >> name >> wParam >> lParam >> ms;
    EXPECT_EQ(name, cases[i].name) << lines[i];
    EXPECT_EQ(wParam, cases[i].wParam) << lines[i];
    EXPECT_EQ(lParam, cases[i].lParam) << lines[i];
    EXPECT_GE(ms, 0) << lines[i];
  }
}

TEST(DesktopPeerTest, GoneOrMissingWindowsAreReported) {
  TestDisplay d;
  ASSERT_NE(d.get(), nullptr);
  Window gone = d.Create(d.root());
  XDestroyWindow(d.get(), gone);
  XSync(d.get(), False);
  EXPECT_FALSE(platform::PostRegisteredMessage(gone, "BrennixUpdateConfiguration", 5, 0));
  EXPECT_FALSE(platform::ActivateWindow(gone));
  EXPECT_FALSE(platform::PostRegisteredMessage(0, "BrennixUpdateConfiguration", 5, 0));
  EXPECT_FALSE(platform::ActivateWindow(0));

  Peer peer(PeerTitle());
  ASSERT_TRUE(peer.ready());
  EXPECT_FALSE(platform::PostRegisteredMessage(peer.window(), "", 5, 0)) << "empty name";
  // The peer still works after the failures above, and only the good
  // message reached it.
  EXPECT_TRUE(platform::PostRegisteredMessage(peer.window(), "BrennixUpdateConfiguration", 5, 0));
  ASSERT_TRUE(WaitUntil([&] { return !peer.Messages().empty(); }));
  EXPECT_EQ(peer.Messages().size(), 1u);
}

// ---------------------------------------------------------------------------
// Activating windows

TEST(DesktopPeerTest, ActivateMapsAndRaisesTheWindow) {
  TestDisplay d;
  ASSERT_NE(d.get(), nullptr);
  if (d.RootHas("_NET_SUPPORTING_WM_CHECK"))
    GTEST_SKIP() << "a window manager decides about mapping here";
  Peer peer(PeerTitle());
  ASSERT_TRUE(peer.ready());
  Window cover = d.Create(d.root());
  XMapRaised(d.get(), cover);
  XUnmapWindow(d.get(), peer.window());
  XSync(d.get(), False);
  ASSERT_EQ(d.MapState(peer.window()), IsUnmapped);
  ASSERT_EQ(d.Topmost(), cover);

  EXPECT_TRUE(platform::ActivateWindow(peer.window()));
  EXPECT_EQ(d.MapState(peer.window()), IsViewable);
  EXPECT_EQ(d.Topmost(), peer.window());
  XDestroyWindow(d.get(), cover);
  XSync(d.get(), False);
}

TEST(DesktopPeerTest, ActivateAsksTheWindowManager) {
  TestDisplay d;
  ASSERT_NE(d.get(), nullptr);
  Peer peer(PeerTitle());
  ASSERT_TRUE(peer.ready());
  XUnmapWindow(d.get(), peer.window());
  XSync(d.get(), False);
  // This connection plays the window manager: it takes the root's
  // redirection, which only one client can hold.
  {
    TestErrorTrap trap(d.get());
    XSelectInput(d.get(), d.root(), SubstructureRedirectMask | SubstructureNotifyMask);
    if (trap.Failed()) GTEST_SKIP() << "a window manager is running";
  }

  EXPECT_TRUE(platform::ActivateWindow(peer.window()));
  XSync(d.get(), False);
  bool activateAsked = false, mapAsked = false, raiseAsked = false;
  Atom netActive = d.Intern("_NET_ACTIVE_WINDOW");
  while (XPending(d.get())) {
    XEvent event;
    XNextEvent(d.get(), &event);
    if (event.type == ClientMessage && event.xclient.message_type == netActive) {
      EXPECT_EQ(event.xclient.window, peer.window());
      EXPECT_EQ(event.xclient.format, 32);
      EXPECT_EQ(event.xclient.data.l[0], 2) << "source indication: a pager";
      activateAsked = true;
    } else if (event.type == MapRequest && event.xmaprequest.window == peer.window()) {
      mapAsked = true;
    } else if (event.type == ConfigureRequest && event.xconfigurerequest.window == peer.window() &&
               (event.xconfigurerequest.value_mask & CWStackMode) &&
               event.xconfigurerequest.detail == Above) {
      raiseAsked = true;
    }
  }
  EXPECT_TRUE(activateAsked);
  EXPECT_TRUE(mapAsked);
  EXPECT_TRUE(raiseAsked);
  XSelectInput(d.get(), d.root(), NoEventMask);
  XSync(d.get(), False);
}

// ---------------------------------------------------------------------------
// Starting programs

class StartProgramTest : public ::testing::Test {
 protected:
  std::string viewer_ = TestProgram("help_viewer_test");
  ScratchDir dir_;
  std::string log_ = dir_ / "viewer.log";
  ScopedEnv logEnv_{"GLYPHDESK_TEST_VIEWER_LOG", log_.c_str()};
};

TEST_F(StartProgramTest, PassesArgumentsLiterallyAndLeavesNoChild) {
  std::string injected = dir_ / "injected";
  const std::string arguments[] = {
      "/opt/tarnwick/glyphdesk.html",
      "/a path/with spaces/guide.html",
      "$(touch " + injected + "); `touch " + injected + "` | tee " + injected + " > " + injected,
      "'single' \"double\" \\back * ?",
  };
  std::set<pid_t> before = ChildrenOfThisProcess();
  size_t count = 0;
  for (const std::string& argument : arguments) {
    EXPECT_TRUE(platform::StartProgram({viewer_, argument})) << argument;
    EXPECT_EQ(ChildrenOfThisProcess(), before) << "left a child behind: " << argument;
    ++count;
    ASSERT_TRUE(WaitUntil([&] { return ReadLines(log_).size() >= count; })) << argument;
    EXPECT_EQ(ReadLines(log_).back(), argument);
  }
  EXPECT_FALSE(Exists(injected)) << "a shell ran";
}

TEST_F(StartProgramTest, ReturnsWhileTheProgramRunsOnItsOwn) {
  // The shell here is the program being started, which reports its pid
  // and stays until it is killed.
  std::string pidFile = dir_ / "pid";
  ASSERT_TRUE(platform::StartProgram(
      {"/bin/sh", "-c", "echo $$ > \"$0.new\" && mv \"$0.new\" \"$0\" && exec sleep 60", pidFile}));
  ASSERT_TRUE(WaitUntil([&] { return Exists(pidFile); }));
  pid_t pid = static_cast<pid_t>(strtol(ReadFile(pidFile).c_str(), nullptr, 10));
  ASSERT_GT(pid, 0);
  EXPECT_EQ(kill(pid, 0), 0) << "the program ran to its end before StartProgram returned";
  EXPECT_EQ(ChildrenOfThisProcess().count(pid), 0u) << "the program is our child";
  EXPECT_EQ(getsid(pid), pid) << "the program is not in a session of its own";
  kill(pid, SIGKILL);
}

TEST_F(StartProgramTest, SearchesThePath) {
  std::string path = std::string(GLYPHDESK_TEST_BINARY_DIR) + "/test-programs:" +
                     (getenv("PATH") ? getenv("PATH") : "");
  ScopedEnv env("PATH", path.c_str());
  EXPECT_TRUE(platform::StartProgram({"help_viewer_test", "found through PATH"}));
  ASSERT_TRUE(WaitUntil([&] { return !ReadLines(log_).empty(); }));
  EXPECT_EQ(ReadLines(log_), std::vector<std::string>{"found through PATH"});
}

TEST_F(StartProgramTest, ProgramsThatCannotRunAreReported) {
  std::string notExecutable = dir_ / "not-executable";
  WriteFile(notExecutable, "#!/bin/sh\necho hi\n");
  chmod(notExecutable.c_str(), 0644);
  const std::vector<std::string> cases[] = {
      {},
      {""},
      {"/nonexistent/glyphdesk-test/program"},
      {"glyphdesk-test-no-such-program", "argument"},
      {notExecutable},
      {dir_.path()},
  };
  std::set<pid_t> before = ChildrenOfThisProcess();
  for (const std::vector<std::string>& argv : cases) {
    std::string label = argv.empty() ? "(empty vector)" : "'" + argv[0] + "'";
    EXPECT_FALSE(platform::StartProgram(argv)) << label;
    EXPECT_EQ(ChildrenOfThisProcess(), before) << "left a child behind: " << label;
  }
}

// ---------------------------------------------------------------------------
// The running flag

class RunningFlagTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
  ScopedEnv runtime_{"XDG_RUNTIME_DIR", dir_.path().c_str()};
  std::string path_ = dir_ / "QZVGLYPHDESK";
};

TEST(RunningFlagPathTest, PerUserLocation) {
  // Without a runtime directory, the user's own cache directory: never the
  // shared temporary directory.
  struct Case {
    const char* runtime;
    const char* cache;
    std::string expected;
  } cases[] = {
      {"/run/user/5", "/home/u/.cache", "/run/user/5/QZVGLYPHDESK"},
      {"/run/user/5/", nullptr, "/run/user/5/QZVGLYPHDESK"},
      {nullptr, "/home/u/cache", "/home/u/cache/tarnwick/QZVGLYPHDESK"},
      {"", "/home/u/cache/", "/home/u/cache/tarnwick/QZVGLYPHDESK"},
      {nullptr, nullptr, "/home/u/.cache/tarnwick/QZVGLYPHDESK"},
      {nullptr, "relative", "/home/u/.cache/tarnwick/QZVGLYPHDESK"},
  };
  ScopedEnv home("HOME", "/home/u");
  ScopedEnv tmpdir("TMPDIR", "/var/tmp");
  for (const Case& c : cases) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
    ScopedEnv cache("XDG_CACHE_HOME", c.cache);
    EXPECT_EQ(RunningFlag::FlagPath(), c.expected)
        << (c.runtime ? c.runtime : "(unset)") << " " << (c.cache ? c.cache : "(unset)");
  }
}

// Another user's entry where the flag once lived, in a shared temporary
// directory, does not stop the program from starting.
TEST(RunningFlagPathTest, AnotherUsersEntryInTheTemporaryDirectoryDoesNotStopTheStart) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  ScratchDir shared, home;
  ASSERT_EQ(chmod(shared.path().c_str(), 01777), 0);
  const std::string planted = shared / ("QZVGLYPHDESK-" + Uid());
  WriteFile(planted, "");
  ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  ScopedEnv cache("XDG_CACHE_HOME", nullptr);
  ScopedEnv tmpdir("TMPDIR", shared.path().c_str());
  ScopedEnv homeDir("HOME", home.path().c_str());
  RunningFlag flag;
  EXPECT_EQ(flag.Acquire(), RunningFlag::Result::kAcquired);
  EXPECT_EQ(RunningFlag::FlagPath().rfind(home.path(), 0), 0u) << RunningFlag::FlagPath();
  EXPECT_EQ(testing_support::ModeOf(home / ".cache/tarnwick") & 0777, 0700u);
}

TEST_F(RunningFlagTest, AcquireStoresOneAndReleaseZero) {
  ASSERT_EQ(RunningFlag::FlagPath(), path_);
  RunningFlag flag;
  EXPECT_EQ(flag.Value(), 0u);
  ASSERT_EQ(flag.Acquire(), RunningFlag::Result::kAcquired);
  EXPECT_EQ(flag.Value(), 1u);
  EXPECT_EQ(FileValue(path_), 1u) << "seen by other processes";
  struct stat st;
  ASSERT_EQ(lstat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_uid, geteuid());
  EXPECT_EQ(flag.Acquire(), RunningFlag::Result::kAcquired) << "asked again";

  flag.Release();
  EXPECT_EQ(flag.Value(), 0u);
  EXPECT_EQ(FileValue(path_), 0u);
  flag.Release();
  EXPECT_EQ(FileValue(path_), 0u);
}

TEST_F(RunningFlagTest, SecondFlagOfTheSameProcessIsRefused) {
  RunningFlag first, second;
  ASSERT_EQ(first.Acquire(), RunningFlag::Result::kAcquired);
  EXPECT_EQ(second.Acquire(), RunningFlag::Result::kAlreadyRunning);
  EXPECT_EQ(second.Value(), 0u);
  EXPECT_EQ(first.Value(), 1u);
  second.Release();
  EXPECT_EQ(FileValue(path_), 1u) << "the refused flag must not clear the holder's";

  first.Release();
  EXPECT_EQ(second.Acquire(), RunningFlag::Result::kAcquired);
}

TEST_F(RunningFlagTest, DestructionReleases) {
  {
    RunningFlag flag;
    ASSERT_EQ(flag.Acquire(), RunningFlag::Result::kAcquired);
  }
  EXPECT_EQ(FileValue(path_), 0u);
  RunningFlag next;
  EXPECT_EQ(next.Acquire(), RunningFlag::Result::kAcquired);
}

TEST_F(RunningFlagTest, KilledCopyDoesNotBlock) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    RunningFlag flag;
    char result = static_cast<char>(flag.Acquire());
    if (write(report[1], &result, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(report[1]);
  char result = -1;
  ASSERT_EQ(read(report[0], &result, 1), 1);
  close(report[0]);
  EXPECT_EQ(result, static_cast<char>(RunningFlag::Result::kAcquired));

  RunningFlag flag;
  EXPECT_EQ(flag.Acquire(), RunningFlag::Result::kAlreadyRunning) << "while the copy lives";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(FileValue(path_), 1u) << "the killed copy leaves its 1 behind";
  EXPECT_EQ(flag.Acquire(), RunningFlag::Result::kAcquired);
  EXPECT_EQ(flag.Value(), 1u);
}

TEST_F(RunningFlagTest, WhateverAFileHoldsWithoutALockDoesNotCount) {
  const uint32_t zero = 0, one = 1;
  struct Case {
    const char* label;
    std::string contents;
  } cases[] = {
      {"empty file", ""},
      {"0", std::string(reinterpret_cast<const char*>(&zero), 4)},
      {"1 of a copy that crashed", std::string(reinterpret_cast<const char*>(&one), 4)},
      {"another size", std::string(100, '\xff')},
  };
  for (const Case& c : cases) {
    WriteFile(path_, c.contents);
    chmod(path_.c_str(), 0600);
    RunningFlag flag;
    EXPECT_EQ(flag.Acquire(), RunningFlag::Result::kAcquired) << c.label;
    EXPECT_EQ(flag.Value(), 1u) << c.label;
    EXPECT_EQ(ReadFile(path_).size(), 4u) << c.label;
  }
}

TEST_F(RunningFlagTest, FilesThatAreNotOursAreRefusedAndLeftAlone) {
  std::string target = dir_ / "target";
  WriteFile(target, "keep me");
  struct Case {
    const char* label;
    bool needsRoot;  // only root can give a file away
    std::function<bool()> plant;
  } cases[] = {
      {"symbolic link", false, [&] { return symlink(target.c_str(), path_.c_str()) == 0; }},
      {"directory", false, [&] { return mkdir(path_.c_str(), 0700) == 0; }},
      {"FIFO", false, [&] { return mkfifo(path_.c_str(), 0600) == 0; }},
      {"another user's file", true,
       [&] {
         WriteFile(path_, "keep me");
         return chmod(path_.c_str(), 0666) == 0 && chown(path_.c_str(), 65534, 65534) == 0;
       }},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && geteuid() != 0) continue;
    ASSERT_TRUE(c.plant()) << "cannot make the case: " << c.label;
    RunningFlag flag;
    EXPECT_EQ(flag.Acquire(), RunningFlag::Result::kCannotCreate) << c.label;
    EXPECT_EQ(flag.Value(), 0u) << c.label;
    EXPECT_EQ(ReadFile(target), "keep me") << c.label;
    struct stat st;
    ASSERT_EQ(lstat(path_.c_str(), &st), 0) << c.label;
    if (S_ISREG(st.st_mode)) {
      EXPECT_EQ(ReadFile(path_), "keep me") << c.label;
    }
    if (S_ISDIR(st.st_mode))
      rmdir(path_.c_str());
    else
      unlink(path_.c_str());
  }
}

TEST_F(RunningFlagTest, MissingDirectoryCannotCreate) {
  ScopedEnv runtime("XDG_RUNTIME_DIR", (dir_ / "missing").c_str());
  RunningFlag flag;
  EXPECT_EQ(flag.Acquire(), RunningFlag::Result::kCannotCreate);
}

TEST_F(RunningFlagTest, FileThatCannotGrowCannotMap) {
  // A file size limit of 0 makes the flag file impossible to size, in a
  // child so that the limit stays there.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {0, 0};
    setrlimit(RLIMIT_FSIZE, &limit);
    RunningFlag flag;
    _exit(static_cast<int>(flag.Acquire()));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(RunningFlag::Result::kCannotMap));
  RunningFlag flag;
  EXPECT_EQ(flag.Acquire(), RunningFlag::Result::kAcquired) << "the failed copy holds nothing";
}

TEST_F(RunningFlagTest, StartedProgramsDoNotHoldTheFlag) {
  RunningFlag flag;
  ASSERT_EQ(flag.Acquire(), RunningFlag::Result::kAcquired);
  // Still running when the flag changes hands below.
  ASSERT_TRUE(platform::StartProgram({"sleep", "5"}));
  flag.Release();
  // The program's copy of the descriptor goes during its exec, which may
  // close it a moment after the pipe that told us the exec happened; the
  // program holding the lock would keep it for its five seconds.
  RunningFlag next;
  RunningFlag::Result result = next.Acquire();
  for (int tries = 0; result != RunningFlag::Result::kAcquired && tries < 100; ++tries) {
    usleep(10000);
    result = next.Acquire();
  }
  EXPECT_EQ(result, RunningFlag::Result::kAcquired);
}

// ---------------------------------------------------------------------------
// Configuration

class ConfigurationTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
  std::string ini_ = dir_ / "qzvcfg.ini";
  ScopedEnv env_{"QZVCFG_INI", ini_.c_str()};
};

TEST_F(ConfigurationTest, ReadsTheSettings) {
  const std::string exe = platform::ExecutableDirectory();
  const std::string key = "QZV_VezeDizager";
  struct Case {
    const char* label;
    std::string text;
    std::string installed, fontPath, supportKey;
  } cases[] = {
      {"every setting",
       "[Suite]\nInstalledPath=/opt/tarnwick/\nSupportKey=OtherKey\n"
       "[Strings]\n16=/usr/share/fonts/X11/misc,/usr/share/fonts/X11/75dpi\n",
       "/opt/tarnwick/", "/usr/share/fonts/X11/misc,/usr/share/fonts/X11/75dpi", "OtherKey"},
      {"slash appended", "[Suite]\nInstalledPath=/opt/tarnwick\n", "/opt/tarnwick/", "", key},
      {"spacing, comments, CRLF, BOM, letter case of names",
       "\xEF\xBB\xBF; suite settings\r\n  [ suite ]  \r\n# comment\r\n"
       "  installedpath  =  /srv/t  \r\n[STRINGS]\r\n 16 = a b c \r\n",
       "/srv/t/", "a b c", key},
      {"inline comments, and quotes keeping them",
       "[Suite]\nInstalledPath=/opt/a ; where\nSupportKey=\"k ;x\"\n"
       "[Strings]\n16=/fonts#1;/fonts#2 # the path\n",
       "/opt/a/", "/fonts#1;/fonts#2", "k ;x"},
      {"values keep '=' and letter case", "[Strings]\n16=/Fonts/a=b\n", exe, "/Fonts/a=b", key},
      {"settings outside their section",
       "InstalledPath=/top/\n[Other]\nInstalledPath=/other/\nSupportKey=x\n16=y\n", exe, "", key},
      {"malformed lines skipped",
       "garbage\n=no name\n[Suite\n[Suite]\njunk\nInstalledPath=/a/\n", "/a/", "", key},
      {"first occurrence counts",
       "[Suite]\nSupportKey=first\nSupportKey=second\n[Strings]\n16=one\n[Strings]\n16=two\n", exe,
       "one", "first"},
      {"empty values are unset", "[Suite]\nInstalledPath=\nSupportKey=   \n[Strings]\n16=\n", exe,
       "", key},
      {"empty file", "", exe, "", key},
  };
  for (const Case& c : cases) {
    WriteFile(ini_, c.text);
    EXPECT_EQ(platform::GetInstalledPath(), c.installed) << c.label;
    EXPECT_EQ(platform::GetQuilString(16), c.fontPath) << c.label;
    EXPECT_EQ(platform::GetQuilString(17), "") << c.label;
    EXPECT_EQ(platform::SupportLibraryKey(), c.supportKey) << c.label;
  }
}

TEST_F(ConfigurationTest, MissingOrUnreadableFileGivesDefaults) {
  const std::string exe = platform::ExecutableDirectory();
  for (const char* label : {"missing", "a directory"}) {
    if (std::string(label) == "a directory") mkdir(ini_.c_str(), 0700);
    EXPECT_EQ(platform::GetInstalledPath(), exe) << label;
    EXPECT_EQ(platform::GetQuilString(16), "") << label;
    EXPECT_EQ(platform::SupportLibraryKey(), "QZV_VezeDizager") << label;
  }
  rmdir(ini_.c_str());
  WriteFile(ini_, "[Suite]\nInstalledPath=/later/\n");
  EXPECT_EQ(platform::GetInstalledPath(), "/later/") << "read again on every call";
}

TEST_F(ConfigurationTest, FileLocation) {
  std::string xdg = dir_ / "xdg", home = dir_ / "home";
  mkdir(xdg.c_str(), 0700);
  mkdir((xdg + "/tarnwick").c_str(), 0700);
  WriteFile(xdg + "/tarnwick/qzvcfg.ini", "[Suite]\nInstalledPath=/from/xdg/\n");
  mkdir(home.c_str(), 0700);
  mkdir((home + "/.config").c_str(), 0700);
  mkdir((home + "/.config/tarnwick").c_str(), 0700);
  WriteFile(home + "/.config/tarnwick/qzvcfg.ini", "[Suite]\nInstalledPath=/from/home/\n");
  WriteFile(ini_, "[Suite]\nInstalledPath=/from/explicit/\n");
  struct Case {
    const char* label;
    const char* explicitPath;
    const char* configHome;
    std::string expected;
  } cases[] = {
      {"QZVCFG_INI first", ini_.c_str(), xdg.c_str(), "/from/explicit/"},
      {"XDG_CONFIG_HOME", nullptr, xdg.c_str(), "/from/xdg/"},
      {"empty QZVCFG_INI", "", xdg.c_str(), "/from/xdg/"},
      {"~/.config", nullptr, nullptr, "/from/home/"},
      {"relative XDG_CONFIG_HOME ignored", nullptr, "xdg", "/from/home/"},
  };
  ScopedEnv homeEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    ScopedEnv explicitEnv("QZVCFG_INI", c.explicitPath);
    ScopedEnv configHome("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(platform::GetInstalledPath(), c.expected) << c.label;
  }
}

// An installed program finds its data under its own prefix; a program
// anywhere else, as in the build tree, beside itself.
TEST_F(ConfigurationTest, DefaultInstalledPathFollowsThePrefix) {
  const std::string root = dir_.path();  // ends in '/'
  for (const char* sub : {"usr", "usr/bin", "usr/share", "usr/share/glyphdesk", "opt", "opt/bin",
                          "build", "build/share", "build/share/glyphdesk"})
    mkdir((root + sub).c_str(), 0755);
  struct Case {
    const char* label;
    std::string executableDirectory, expected;
  } cases[] = {
      {"installed prefix", root + "usr/bin/", root + "usr/share/glyphdesk/"},
      {"installed prefix, no slash", root + "usr/bin", root + "usr/share/glyphdesk/"},
      {"a bin/ without the data directory", root + "opt/bin/", root + "opt/bin/"},
      {"build tree", root + "build/", root + "build/"},
      {"nothing known", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::DefaultInstalledPath(c.executableDirectory), c.expected) << c.label;
  // The configured directory wins over the prefix.
  WriteFile(ini_, "[Suite]\nInstalledPath=/opt/tarnwick\n");
  EXPECT_EQ(platform::GetInstalledPath(), "/opt/tarnwick/");
}

// The support library and the X server program are architecture-dependent:
// an installed program looks for them in the architecture's library
// directory (or libexec/ where only that exists), never among its data.
TEST_F(ConfigurationTest, LibraryPathIsTheArchitecturesLibraryDirectory) {
  const std::string root = dir_.path();
  for (const char* sub : {"usr", "usr/bin", "usr/share", "usr/share/glyphdesk", "other",
                          "other/bin", "other/share", "other/share/glyphdesk", "other/libexec",
                          "other/libexec/glyphdesk", "build"})
    mkdir((root + sub).c_str(), 0755);
  const std::string installed = platform::DefaultLibraryPath(root + "usr/bin/");
  EXPECT_EQ(installed.substr(0, root.size() + 8), root + "usr/lib/");
  EXPECT_EQ(installed.substr(installed.size() - 11), "/glyphdesk/");
  EXPECT_EQ(installed.find("share"), std::string::npos) << installed;
  EXPECT_EQ(platform::DefaultLibraryPath(root + "other/bin"), root + "other/libexec/glyphdesk/");
  EXPECT_EQ(platform::DefaultLibraryPath(root + "build/"), root + "build/");
  EXPECT_EQ(platform::DefaultLibraryPath(""), "");
  WriteFile(ini_, "[Suite]\nInstalledPath=/opt/tarnwick\n");
  EXPECT_EQ(platform::GetInstalledLibraryPath(), "/opt/tarnwick/");
}

TEST(CanOpenDocumentsTest, NeedsAViewer) {
  ScratchDir bin;
  ScopedEnv viewer("GLYPHDESK_HELP_VIEWER", nullptr);
  {
    ScopedEnv path("PATH", bin.path().c_str());
    EXPECT_FALSE(platform::CanOpenDocuments()) << "no xdg-open in PATH";
    WriteFile(bin / "xdg-open", "#!/bin/sh\n");
    EXPECT_FALSE(platform::CanOpenDocuments()) << "xdg-open not executable";
    chmod((bin / "xdg-open").c_str(), 0755);
    EXPECT_TRUE(platform::CanOpenDocuments()) << "xdg-open in PATH";
  }
  ScopedEnv path("PATH", "/nonexistent");
  ScopedEnv chosen("GLYPHDESK_HELP_VIEWER", "/usr/bin/true");
  EXPECT_TRUE(platform::CanOpenDocuments()) << "viewer named";
}

TEST(ExecutableDirectoryTest, HoldsTheRunningProgram) {
  std::string dir = platform::ExecutableDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
  struct stat self, named;
  ASSERT_EQ(stat("/proc/self/exe", &self), 0);
  ASSERT_EQ(stat((dir + program_invocation_short_name).c_str(), &named), 0);
  EXPECT_EQ(self.st_ino, named.st_ino);
  EXPECT_EQ(self.st_dev, named.st_dev);
}

}  // namespace
