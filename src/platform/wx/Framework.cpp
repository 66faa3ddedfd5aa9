// SPDX-License-Identifier: MIT
#include "platform/wx/Framework.h"

#include <exception>
#include <new>

#include "platform/wx/FileListBox.h"
#include "res/StringTable.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace {

int g_platformId = 2;

// Space between the menu bar strip and the template's controls, and on each
// side of a menu title, in pixels.
constexpr int kMenuGap = 2;
constexpr int kMenuTitlePadding = 8;

long ListBoxStyle(unsigned style) {
  long s = wxLB_NEEDED_SB | wxLB_SINGLE;
  if (style & res::kHorizontalScroll) s |= wxLB_HSCROLL;
  if (style & res::kSorted) s |= wxLB_SORT;
  return s;
}

// A tree has many top-level items (the drives): they hang below a hidden
// root item.
long TreeStyle(unsigned style) {
  long s = wxTR_SINGLE | wxTR_HIDE_ROOT | wxBORDER_SUNKEN;
  if (style & res::kTreeButtons) s |= wxTR_HAS_BUTTONS;
  if (!(style & res::kTreeLines)) s |= wxTR_NO_LINES;
  if (style & res::kTreeLinesAtRoot) s |= wxTR_LINES_AT_ROOT;
  return s;
}

long EditStyle(unsigned style) {
  long s = 0;
  if (style & res::kReadOnly) s |= wxTE_READONLY;
  if (style & res::kBorder) s |= wxBORDER_SUNKEN;
  return s;
}

wxWindow* CreateControl(wxWindow* parent, const res::ControlTemplate& c, const wxRect& r) {
  const wxString text = wxString::FromUTF8(c.text);
  const wxWindowID id = c.id == res::kStaticId ? wxID_ANY : c.id;
  switch (c.kind) {
    case res::ControlKind::kButton:
    case res::ControlKind::kDefaultButton: {
      auto* b = new wxButton(parent, id, text, r.GetPosition(), r.GetSize());
      if (c.kind == res::ControlKind::kDefaultButton) b->SetDefault();
      return b;
    }
    case res::ControlKind::kStatic:
      return new wxStaticText(parent, id, text, r.GetPosition(), r.GetSize(),
                              wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    case res::ControlKind::kCenteredStatic:
      return new wxStaticText(parent, id, text, r.GetPosition(), r.GetSize(),
                              wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL);
    case res::ControlKind::kEdit:
      return new wxTextCtrl(parent, id, text, r.GetPosition(), r.GetSize(), EditStyle(c.style));
    case res::ControlKind::kListBox:
      // The file lists of the main window hold whole directories.
      if (c.style & res::kExtendedSelection) return new FileListBox(parent, id, r.GetPosition(), r.GetSize());
      return new wxListBox(parent, id, r.GetPosition(), r.GetSize(), 0, nullptr,
                           ListBoxStyle(c.style));
    case res::ControlKind::kTreeView:
      return new wxTreeCtrl(parent, id, r.GetPosition(), r.GetSize(), TreeStyle(c.style));
    case res::ControlKind::kGroupBox:
      return new wxStaticBox(parent, id, text, r.GetPosition(), r.GetSize());
  }
  return nullptr;
}

// A title of the menu strip: clicked, or reached by its mnemonic or F10,
// never by Tab, as a menu bar's titles are not.
class MenuTitle : public wxButton {
 public:
  MenuTitle(wxWindow* parent, const wxString& label, const wxPoint& pos)
      : wxButton(parent, wxID_ANY, label, pos, wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE) {}
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
};

}  // namespace

int PlatformId() { return g_platformId; }
void SetPlatformId(int id) { g_platformId = id; }

wxString DisplayText(const std::string& bytes) {
  wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
  if (text.empty() && !bytes.empty()) text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
  return text;
}

int AppMessageBox(wxWindow* owner, const std::string& text, const std::string& caption,
                  unsigned flags, const char* okLabel, const char* cancelLabel) {
  long style = 0;
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
      style |= wxOK | wxCANCEL;
      break;
    case MB_YESNOCANCEL:
      style |= wxYES_NO | wxCANCEL;
      break;
    case MB_YESNO:
      style |= wxYES_NO;
      break;
    default:
      style |= wxOK;
  }
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      style |= wxICON_ERROR;
      break;
    case MB_ICONQUESTION:
      style |= wxICON_QUESTION;
      break;
    case MB_ICONWARNING:
      style |= wxICON_EXCLAMATION;
      break;
    case MB_ICONINFORMATION:
      style |= wxICON_INFORMATION;
      break;
    default:
      style |= wxICON_NONE;
  }
  wxMessageDialog dialog(owner, DisplayText(text), DisplayText(caption), style);
  const bool retry = (flags & 0x0F) == MB_RETRYCANCEL;
  if (retry) dialog.SetOKCancelLabels("&Retry", "Cancel");
  if (okLabel && cancelLabel)
    dialog.SetOKCancelLabels(wxString::FromUTF8(okLabel), wxString::FromUTF8(cancelLabel));
  switch (dialog.ShowModal()) {
    case wxID_OK:
      return retry ? IDRETRY : IDOK;
    case wxID_YES:
      return IDYES;
    case wxID_NO:
      return IDNO;
    default:
      return IDCANCEL;
  }
}

std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return StringText(ids::kOutOfMemory);
  } catch (const std::exception& e) {
    return FormatString(ids::kCommandStopped, e.what());
  } catch (...) {
    return FormatString(ids::kCommandStopped, "unknown error");
  }
}

bool CWinApp::OnExceptionInMainLoop() {
  AppMessageBox(GetTopWindow(), CurrentExceptionText(), StringText(ids::kTitle),
                MB_OK | MB_ICONWARNING);
  return true;
}

bool CWinApp::OnInit() { return InitInstance(); }

bool CWnd::CreateChild(wxWindow* parent, int id, const wxRect& rect, long style) {
  return Create(parent, id, rect.GetPosition(), rect.GetSize(), style);
}

wxBEGIN_EVENT_TABLE(CDialog, wxDialog)
  EVT_BUTTON(IDOK, CDialog::HandleButton)
  EVT_BUTTON(IDCANCEL, CDialog::HandleButton)
  EVT_CLOSE(CDialog::HandleClose)
  EVT_CHAR_HOOK(CDialog::HandleCharHook)
wxEND_EVENT_TABLE()

CDialog::CDialog(int templateId, wxWindow* parent) : template_id_(templateId), parent_(parent) {}

CDialog::~CDialog() {
  for (wxMenu* menu : menus_) delete menu;
}

bool CDialog::CreateFromTemplate() {
  if (created_) return true;
  const res::DialogTemplate& t = res::Dialog(template_id_);
  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
  if (t.minimizeBox) style |= wxMINIMIZE_BOX;
  if (t.resizable) style |= wxRESIZE_BORDER | wxMAXIMIZE_BOX;
  if (!Create(parent_, wxID_ANY, wxString::FromUTF8(t.caption), wxDefaultPosition,
              wxDefaultSize, style))
    return false;
  created_ = true;
  SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  const int top = BuildMenuStrip(t);
  menu_height_ = top;
  BuildControls(t, top);
  const wxRect size = DialogUnitsToPixels(0, 0, t.width, t.height);
  SetClientSize(size.width, size.height + top);
  return OnInitDialog();
}

int CDialog::DoModal() {
  if (!CreateFromTemplate()) return -1;
  if (ended_) return GetReturnCode();
  return ShowModal();
}

void CDialog::EndDialog(int code) {
  if (IsModal()) {
    EndModal(code);
  } else {
    ended_ = true;
    SetReturnCode(code);
  }
}

wxRect CDialog::DialogUnitsToPixels(int x, int y, int width, int height) const {
  wxPoint origin = ConvertDialogToPixels(wxPoint(x, y));
  wxSize size = ConvertDialogToPixels(wxSize(width, height));
  return wxRect(origin, size);
}

void CDialog::BuildControls(const res::DialogTemplate& t, int top) {
  for (const res::ControlTemplate& c : t.controls) {
    wxRect r = DialogUnitsToPixels(c.x, c.y, c.width, c.height);
    r.y += top;
    wxWindow* w = CreateControl(this, c, r);
    if (!w) continue;
    if (c.style & res::kHidden) w->Hide();
    if (c.id != res::kStaticId) items_[c.id] = w;
  }
}

// Dialogs cannot carry a toolkit menu bar, so the menu is a strip of title
// buttons that open their popups; the popups' commands reach the dialog as
// menu events.
int CDialog::BuildMenuStrip(const res::DialogTemplate& t) {
  if (!t.menu) return 0;
  int x = 0, height = 0;
  const std::vector<res::MenuPopup>& popups = res::Menu(t.menu);
  for (size_t i = 0; i < popups.size(); ++i) {
    auto* menu = new wxMenu;
    for (const res::MenuItem& item : popups[i].items) {
      if (item.id == 0)
        menu->AppendSeparator();
      else
        menu->Append(ToolkitMenuId(item.id), wxString::FromUTF8(item.text));
    }
    menus_.push_back(menu);
    auto* title = new MenuTitle(this, wxString::FromUTF8(popups[i].title), wxPoint(x, 0));
    title->SetSize(title->GetBestSize().GetWidth() + 2 * kMenuTitlePadding, -1);
    title->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { OpenMenu(i); });
    menu_titles_.push_back(title);
    x += title->GetSize().GetWidth();
    height = std::max(height, title->GetSize().GetHeight());
  }
  const int width = DialogUnitsToPixels(0, 0, t.width, 0).width;
  menu_line_ = new wxStaticLine(this, wxID_ANY, wxPoint(0, height), wxSize(width, 1));
  return height + 1 + kMenuGap;
}

void CDialog::StretchMenuLine(int width) {
  if (menu_line_) menu_line_->SetSize(width, 1);
}

wxMenu* CDialog::MenuPopup(size_t index) const {
  return index < menus_.size() ? menus_[index] : nullptr;
}

void CDialog::OpenMenu(size_t index) {
  wxMenu* menu = MenuPopup(index);
  if (!menu) return;
  OnInitMenuPopup(menu);
  const wxWindow* title = menu_titles_[index];
  PopupMenu(menu, title->GetPosition().x, title->GetRect().GetBottom());
}

void CDialog::EnableMenuCommand(wxMenu* menu, int command, bool enable) {
  if (menu && menu->FindItem(ToolkitMenuId(command))) menu->Enable(ToolkitMenuId(command), enable);
}

bool CDialog::IsMenuCommandEnabled(const wxMenu* menu, int command) {
  return menu && menu->FindItem(ToolkitMenuId(command)) && menu->IsEnabled(ToolkitMenuId(command));
}

wxWindow* CDialog::GetDlgItem(int id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second;
}

void CDialog::SetDlgItemText(int id, const std::string& text) {
  wxWindow* w = GetDlgItem(id);
  if (!w) return;
  // What the user may edit must read back as the bytes it was given, so
  // only text that is shown alone falls back to Latin-1.
  if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
    edit->ChangeValue(edit->IsEditable() ? wxString::FromUTF8(text) : DisplayText(text));
  else
    w->SetLabel(DisplayText(text));
}

std::string CDialog::GetDlgItemText(int id) const {
  wxWindow* w = GetDlgItem(id);
  if (!w) return std::string();
  if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return edit->GetValue().ToStdString(wxConvUTF8);
  return w->GetLabel().ToStdString(wxConvUTF8);
}

void CDialog::EnableDlgItem(int id, bool enable) {
  if (wxWindow* w = GetDlgItem(id)) w->Enable(enable);
}

bool CDialog::IsDlgItemEnabled(int id) const {
  wxWindow* w = GetDlgItem(id);
  return w && w->IsThisEnabled();
}

void CDialog::HandleButton(wxCommandEvent& event) {
  if (event.GetId() == IDOK)
    OnOK();
  else
    OnCancel();
}

void CDialog::HandleClose(wxCloseEvent&) { OnCancel(); }

void CDialog::HandleCharHook(wxKeyEvent& event) {
  if (!PreTranslateKey(event)) return;
  if (event.GetKeyCode() == WXK_ESCAPE) {
    OnCancel();
    return;
  }
  event.Skip();
}
