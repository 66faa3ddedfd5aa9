// SPDX-License-Identifier: MIT
// The application framework the program is written against: an application
// class, windows and template-built modal dialogs with message maps, over
// wxWidgets. Message maps are wx event tables; dialogs return the numeric
// codes the program has always used.
#pragma once

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "res/Templates.h"

// Dialog results and message box answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Message box buttons and icons.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_RETRYCANCEL = 0x05;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;

// The text of 8-bit bytes for the screen: UTF-8 where they are, else
// Latin-1 (names lowered by the program's case rule, file names of other
// systems), so that no name shows as nothing.
wxString DisplayText(const std::string& bytes);

// Shows a modal message box and returns the answer (IDOK, IDCANCEL,
// IDRETRY, IDYES or IDNO). owner may be null. okLabel and cancelLabel, when
// given, name the two buttons of MB_OKCANCEL (the answers stay IDOK and
// IDCANCEL).
int AppMessageBox(wxWindow* owner, const std::string& text, const std::string& caption,
                  unsigned flags, const char* okLabel = nullptr, const char* cancelLabel = nullptr);

// The wait cursor for as long as it lives.
class CWaitCursor {
 public:
  CWaitCursor() = default;

 private:
  wxBusyCursor cursor_;
};

// The toolkit's id of a menu command. The toolkit takes ids below 0x7FFF
// only, so the program's larger command ids (32771 and up) are moved down
// into a range no other command of the program uses.
constexpr int ToolkitMenuId(int command) { return command >= 0x7FFF ? command - 0x4000 : command; }

// The process-wide platform identifier: 2 on this platform (a toolkit whose
// scroll bars have pages).
int PlatformId();
void SetPlatformId(int id);

// The application. InitInstance is the whole life of the program.
class CWinApp : public wxApp {
 public:
  // Runs the program; the return value tells the framework whether to
  // enter a message loop afterwards.
  virtual bool InitInstance() = 0;
  bool OnInit() override;
  // An exception out of a command (memory run out, say) is reported in a
  // message box and the window goes on; the command is over, having
  // changed what it changed before the throw.
  bool OnExceptionInMainLoop() override;
};

// The message for the exception being handled, for a catch (...) block:
// the string table's out-of-memory text for std::bad_alloc, else the
// refusal of a command that could not end, with what the exception says.
std::string CurrentExceptionText();

// A child window the program paints itself.
class CWnd : public wxWindow {
 public:
  CWnd() = default;
  // Creates the window as child id of parent with the given pixel rectangle.
  bool CreateChild(wxWindow* parent, int id, const wxRect& rect, long style);
};

// A modal dialog built from a dialog template. The window exists from
// Create (called by DoModal) until the object is destroyed.
class CDialog : public wxDialog {
 public:
  CDialog(int templateId, wxWindow* parent);
  ~CDialog() override;

  // Creates the dialog, runs OnInitDialog and the modal loop; returns the
  // code given to EndDialog.
  int DoModal();
  // Creates the window and its controls from the template and runs
  // OnInitDialog, without the modal loop (DoModal's first half; tests use
  // it to drive a dialog by hand). False when creation failed.
  bool CreateFromTemplate();
  // Ends the modal loop with code. Called before the loop runs (from
  // OnInitDialog), it keeps the dialog from being shown at all.
  void EndDialog(int code);
  // Whether EndDialog was called before the modal loop.
  bool ended() const { return ended_; }

  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }

  wxWindow* GetDlgItem(int id) const;
  template <typename T>
  T* Item(int id) const {
    return dynamic_cast<T*>(GetDlgItem(id));
  }
  void SetDlgItemText(int id, const std::string& text);
  std::string GetDlgItemText(int id) const;
  void EnableDlgItem(int id, bool enable);
  bool IsDlgItemEnabled(int id) const;

  // The popup of the dialog's menu bar at index, null without one.
  wxMenu* MenuPopup(size_t index) const;
  // Enables or greys the item of command id in menu, if menu holds it.
  static void EnableMenuCommand(wxMenu* menu, int command, bool enable);
  static bool IsMenuCommandEnabled(const wxMenu* menu, int command);
  // Opens a popup of the menu bar under its title (as a click on it does,
  // or F10 for the first).
  virtual void OpenMenu(size_t index);
  // Called before a popup of the menu bar opens.
  virtual void OnInitMenuPopup(wxMenu* /*menu*/) {}

  // Dialog units to pixels with the dialog's font.
  wxRect DialogUnitsToPixels(int x, int y, int width, int height) const;

 protected:
  // Whether a key press goes to the dialog's own keyboard handling; the
  // base lets every key through (Escape cancels).
  virtual bool PreTranslateKey(const wxKeyEvent& /*event*/) { return true; }
  // Makes window, a control the dialog adds to its template's, the item id.
  void AddDlgItem(int id, wxWindow* window) { items_[id] = window; }
  // The height of the menu strip above the template's controls (0 without
  // a menu), in pixels.
  int MenuStripHeight() const { return menu_height_; }
  // Stretches the line under the menu strip to width pixels.
  void StretchMenuLine(int width);

 private:
  void BuildControls(const res::DialogTemplate& t, int top);
  int BuildMenuStrip(const res::DialogTemplate& t);
  void HandleButton(wxCommandEvent& event);
  void HandleClose(wxCloseEvent& event);
  void HandleCharHook(wxKeyEvent& event);

  int template_id_;
  wxWindow* parent_;
  bool created_ = false;
  bool ended_ = false;
  std::map<int, wxWindow*> items_;
  std::vector<wxMenu*> menus_;
  std::vector<wxWindow*> menu_titles_;
  wxWindow* menu_line_ = nullptr;
  int menu_height_ = 0;

  wxDECLARE_EVENT_TABLE();
};
