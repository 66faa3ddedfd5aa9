// SPDX-License-Identifier: MIT
#include "alias/gui/ReconfigureServer.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>

#include "platform/Desktop.h"
#include "platform/wx/Framework.h"
#include "res/StringTable.h"

namespace {

// The font path has always been read into a buffer of this capacity, the
// terminating NUL included; a longer path is cut there.
constexpr size_t kFontPathCapacity = 10250;

// What the server takes the registered message's wParam to mean: reread
// the configuration and go down.
constexpr long kUpdateConfiguration = 5;

// How long the old server is given to close down, so that the new copy
// finds the display free.
constexpr std::chrono::milliseconds kShutdownTime(2000);

// Short enough that windows repaint and take input smoothly, long enough
// not to spin the processor for two seconds.
constexpr int kPumpIntervalMs = 10;

// Keeps this thread's events flowing until span has passed since start.
// Only Yield if needed: a Close clicked while the program already yields
// must not nest a second yield.
void DispatchEventsUntil(std::chrono::steady_clock::time_point start,
                         std::chrono::milliseconds span) {
  while (std::chrono::steady_clock::now() - start < span) {
    if (wxTheApp) wxTheApp->Yield(true);
    wxMilliSleep(kPumpIntervalMs);
  }
}

}  // namespace

bool ReconfigureXServer(const std::string& directory) {
  const platform::WindowId server = platform::FindTopLevelWindow("", StringText(ids::kServerClass));
  if (!server) return false;

  // An empty name would be found in every font path.
  if (directory.empty()) return false;
  std::string fontPath = platform::GetQuilString(16);
  if (fontPath.size() >= kFontPathCapacity) fontPath.resize(kFontPathCapacity - 1);
  if (fontPath.find(directory) == std::string::npos) return false;

  const std::string title = StringText(ids::kTitle);
  const std::string command = platform::GetInstalledLibraryPath() + StringText(ids::kServerProgram);
  // Once told, the server goes down for good: without a program to start
  // in its place the display would be left without a server.
  if (!platform::CanStartProgram(command)) {
    AppMessageBox(nullptr, FormatString(ids::kServerNotRestarted, command.c_str()), title,
                  MB_OK | MB_ICONWARNING);
    return false;
  }
  if (AppMessageBox(nullptr, StringText(ids::kRestartQuestion), title,
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;

  // A server that cannot be told still gets its new copy started, as the
  // old one may just have gone away on its own.
  platform::PostRegisteredMessage(server, StringText(ids::kServerMessage), kUpdateConfiguration, 0);
  DispatchEventsUntil(std::chrono::steady_clock::now(), kShutdownTime);

  if (platform::StartProgram({command})) return true;
  AppMessageBox(nullptr, StringText(ids::kRunFailed) + command, title, MB_OK | MB_ICONWARNING);
  return false;
}
