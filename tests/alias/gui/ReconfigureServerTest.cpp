// SPDX-License-Identifier: MIT
// The X server restart after a saving Close, against a stand-in server
// window of class "TarnClass" and a stand-in "x.exe" that records when it
// started.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "alias/gui/FontsDatabaseFixture.h"
#include "res/StringTable.h"

extern char** environ;

namespace alias_gui_test {
namespace {

using namespace fontsdb_ids;

const std::string kTestPrograms = std::string(GLYPHDESK_TEST_BINARY_DIR) + "/test-programs/";

// Bounds the wait for another process, so that a broken test ends.
bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The stand-in server: started here, stopped by its own pid.
class Peer {
 public:
  explicit Peer(const std::string& log) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string program = kTestPrograms + "tarnclass_peer";
    std::string title = "glyphdesk test server";
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), title.data(),
                               const_cast<char*>(log.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (pid_ > 0) ReadAnnouncement(out[0]);
    close(out[0]);
  }
  ~Peer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  bool ready() const { return ready_; }

 private:
  // The window exists once "window <id>" has been printed.
  void ReadAnnouncement(int fd) {
    std::string text;
    char buffer[256];
    while (text.find("window ") == std::string::npos ||
           text.find('\n', text.find("window ")) == std::string::npos) {
      pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) return;
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) return;
      text.append(buffer, size_t(n));
    }
    ready_ = true;
  }

  pid_t pid_ = -1;
  bool ready_ = false;
};

class ReconfigureTest : public FontsDatabaseTest {
 protected:
  void SetUp() override {
    FontsDatabaseTest::SetUp();
    ASSERT_EQ(symlink((kTestPrograms + "help_viewer_test").c_str(), (install / "x.exe").c_str()), 0);
    const std::string directory = dest.path().substr(0, dest.path().size() - 1);
    WriteFile(config / "qzvcfg.ini", "[Suite]\nInstalledPath=" + install.path() +
                                         "\n[Strings]\n16=/usr/share/fonts/X11/misc," + directory +
                                         ",/usr/share/fonts/X11/75dpi\n");
    setenv("GLYPHDESK_TEST_VIEWER_TIME_LOG", (logs / "started").c_str(), 1);
    setenv("GLYPHDESK_TEST_VIEWER_LOG", (logs / "arguments").c_str(), 1);
    WriteFile(dest / "fonts.ali", kKeywordLine + "beta\t" + kMono + "\r\n");
  }
  void TearDown() override {
    unsetenv("GLYPHDESK_TEST_VIEWER_TIME_LOG");
    unsetenv("GLYPHDESK_TEST_VIEWER_LOG");
    FontsDatabaseTest::TearDown();
  }
  void DeleteBeta() {
    Open();
    Select(kNames, "beta");
    DeleteSelectedAlias();
  }
  ScratchDir install, logs;
};

TEST_F(ReconfigureTest, ServerUsingTheDirectoryIsToldAndStartedAgainTwoSecondsLater) {
  Peer peer(logs / "messages");
  ASSERT_TRUE(peer.ready());
  DeleteBeta();
  wxTEST_DIALOG(Click(IDOK), ExpectMessage(wxID_YES, StringText(ids::kSaveChanges)),
                ExpectMessage(wxID_YES, StringText(ids::kRestartQuestion)), NoOtherDialog());
  EXPECT_EQ(Aliases(), kKeywordLine);

  ASSERT_TRUE(WaitUntil([&] { return ReadFile(logs / "started").find('\n') != std::string::npos; }));
  std::istringstream message(ReadFile(logs / "messages"));
  std::string atom;
  long wParam = -1, lParam = -1;
  long long posted = 0, started = 0;
  message >> atom >> wParam >> lParam >> posted;
  EXPECT_EQ(atom, "BrennixUpdateConfiguration");
  EXPECT_EQ(wParam, 5);
  EXPECT_EQ(lParam, 0);
  std::istringstream(ReadFile(logs / "started")) >> started;
  // The peer logs when the message reaches it, a little after the post; on a
  // loaded machine that delay can approach the margin the program has over
  // its 2000 ms, so the check allows the delivery 100 ms.
  constexpr long long kDeliverySlack = 100;
  EXPECT_GE(started - posted, 2000 - kDeliverySlack) << "received at " << posted << ", started at " << started;
}

TEST_F(ReconfigureTest, WithoutAServerWindowTheUserIsNeverAsked) {
  DeleteBeta();
  wxTEST_DIALOG(Click(IDOK), ExpectMessage(wxID_YES, StringText(ids::kSaveChanges)),
                NoOtherDialog());
  EXPECT_EQ(Aliases(), kKeywordLine);
  EXPECT_FALSE(testing_support::Exists(logs / "started"));
}

// Without a program to start in its place the server is left running and
// told nothing; the warning names the program.
TEST_F(ReconfigureTest, AServerProgramThatCannotRunLeavesTheServerUntold) {
  ASSERT_EQ(unlink((install / "x.exe").c_str()), 0);
  Peer peer(logs / "messages");
  ASSERT_TRUE(peer.ready());
  DeleteBeta();
  const std::string warning =
      FormatString(ids::kServerNotRestarted, (install / "x.exe").c_str());
  wxTEST_DIALOG(Click(IDOK), ExpectMessage(wxID_YES, StringText(ids::kSaveChanges)),
                ExpectMessage(wxID_OK, warning), NoOtherDialog());
  EXPECT_EQ(Aliases(), kKeywordLine);
  EXPECT_EQ(ReadFile(logs / "messages"), "");
}

}  // namespace
}  // namespace alias_gui_test
