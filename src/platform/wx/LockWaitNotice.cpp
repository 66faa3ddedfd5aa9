// SPDX-License-Identifier: MIT
#include "platform/wx/LockWaitNotice.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <string>

#include "platform/posix/DirectoryLock.h"
#include "platform/wx/Framework.h"
#include "res/StringTable.h"

namespace {

// The notice, and how many waits it stands for; main thread only.
wxFrame* g_notice = nullptr;
int g_waits = 0;

void ShowNotice(const std::string& text) {
  ++g_waits;
  if (g_notice) g_notice->Destroy();
  wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (owner && !owner->IsShown()) owner = nullptr;
  g_notice = new wxFrame(owner, wxID_ANY, wxString::FromUTF8(StringText(ids::kTitle)), wxDefaultPosition,
                         wxDefaultSize,
                         wxCAPTION | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR |
                             (owner ? wxFRAME_FLOAT_ON_PARENT : wxSTAY_ON_TOP));
  auto* panel = new wxPanel(g_notice);
  auto* label = new wxStaticText(panel, wxID_ANY, DisplayText(text));
  label->Wrap(panel->FromDIP(360));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(label, 0, wxALL, panel->FromDIP(16));
  panel->SetSizer(sizer);
  g_notice->SetClientSize(panel->GetBestSize());
  g_notice->CentreOnParent();
  g_notice->Show();
  if (g_waits == 1) wxBeginBusyCursor();
  // A wait on the main thread goes on without the event loop: the notice
  // is drawn now, nothing but drawing handled meanwhile (unless the wait
  // began inside such a yield, which may not be entered again).
  g_notice->Update();
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop && !loop->IsYielding()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

void CloseNotice() {
  if (g_waits == 0 || --g_waits > 0) return;
  wxEndBusyCursor();
  if (g_notice) g_notice->Destroy();
  g_notice = nullptr;
}

// On the main thread at once, else as soon as it handles events.
template <class Work>
void OnMainThread(Work work) {
  if (wxIsMainThread())
    work();
  else if (wxTheApp)
    wxTheApp->CallAfter(work);
}

}  // namespace

void InstallLockWaitNotice() {
  platform::SetLockWaitNotice(
      [](const std::string& directory, const std::string& holder) {
        const std::string text = FormatString(ids::kWaitingForLock, directory.c_str(), holder.c_str(),
                                              platform::DirectoryLock::kLockWaitSeconds);
        OnMainThread([text] { ShowNotice(text); });
      },
      [] { OnMainThread([] { CloseNotice(); }); });
}
