// SPDX-License-Identifier: MIT
#include "convert/gui/FontFileCommands.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <vector>

#include "browse/FilePane.h"
#include "operations/BdfExport.h"
#include "operations/FontProperties.h"
#include "platform/posix/Files.h"
#include "platform/wx/Framework.h"
#include "platform/wx/ReportDialog.h"
#include "res/StringTable.h"

namespace {

void Warn(CDialog& owner, const std::string& text) {
  AppMessageBox(&owner, text, StringText(ids::kTitle), MB_OK | MB_ICONWARNING);
}

void Tell(CDialog& owner, const std::string& text) {
  AppMessageBox(&owner, text, StringText(ids::kTitle), MB_OK | MB_ICONINFORMATION);
}

std::string ToUtf8(const wxString& text) { return text.ToStdString(wxConvUTF8); }

// The file chosen in save: the toolkit's path, or where it has none (the
// dialog was answered without being shown), its folder and name.
std::string ChosenPath(const wxFileDialog& save) {
  const wxString path = save.GetPath();
  if (!path.empty()) return ToUtf8(path);
  return platform::WithSlash(ToUtf8(save.GetDirectory())) + ToUtf8(save.GetFilename());
}

}  // namespace

std::string SelectedFontPath(const MainParts& parts) {
  const FileListBox* list = parts.destination.list();
  if (!list || list->SelectedCount() != 1) return std::string();
  return platform::WithSlash(parts.destination.directory()) + list->Name(list->SelectedIndexes().front());
}

bool FontPropertiesCommand::Enabled() const { return !SelectedFontPath(parts_).empty(); }

void FontPropertiesCommand::Run() {
  const std::string path = SelectedFontPath(parts_);
  if (path.empty()) return;
  const FontPropertiesReport report = ReadFontProperties(path);
  if (report.status != Successful) {
    Warn(parts_.owner, UnreadableConvertedFontText(path, report.status));
    return;
  }
  std::vector<ReportDialog::Row> rows;
  for (const std::string& line : report.lines) rows.push_back({line});
  std::string text = path;
  if (!report.rasterFontsRead) text = FormatString(ids::kRasterFontsUnread, path.c_str());
  const std::string name = platform::BaseName(path);
  ReportDialog dialog(&parts_.owner, FormatString(ids::kPropertiesTitle, name.c_str()), {name});
  dialog.SetReport(text, rows);
  dialog.FitToScreen();
  dialog.ShowModal();
}

bool ExportBdfCommand::Enabled() const { return !SelectedFontPath(parts_).empty(); }

void ExportBdfCommand::Run() {
  const std::string path = SelectedFontPath(parts_);
  if (path.empty()) return;
  const BdfExport exported = ExportAsBdf(path);
  if (exported.result == BdfExport::Result::kUnreadable) {
    Warn(parts_.owner, UnreadableConvertedFontText(path, exported.status));
    return;
  }
  if (exported.result == BdfExport::Result::kInexpressible) {
    Warn(parts_.owner, InexpressibleBdfText(path));
    return;
  }
  const wxString folder = wxString::FromUTF8(parts_.sources.directory());
  if (exported.faces.size() > 1) {
    wxDirDialog choose(&parts_.owner,
                       wxString::FromUTF8(FormatString(ids::kExportFacesFolder, int(exported.faces.size()),
                                                       platform::BaseName(path).c_str())),
                       folder, wxDD_DEFAULT_STYLE);
    if (choose.ShowModal() != wxID_OK) return;
    WriteFaces(ToUtf8(choose.GetPath()), exported);
    return;
  }
  const WindowsFaceSource& face = exported.faces.front();
  wxFileDialog save(&parts_.owner, wxString::FromUTF8(StringText(ids::kExportTitle)), folder,
                    wxString::FromUTF8(face.stem + ".bdf"),
                    wxString::FromUTF8(StringText(ids::kExportWildcard)),
                    wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (save.ShowModal() != wxID_OK) return;
  const std::string out = ChosenPath(save);
  if (WriteOne(out, face.bdf)) Tell(parts_.owner, FormatString(ids::kExportedFile, out.c_str()));
}

void ExportBdfCommand::WriteFaces(const std::string& folder, const BdfExport& exported) {
  const std::string directory = platform::WithSlash(folder);
  std::string existing;
  for (const WindowsFaceSource& face : exported.faces)
    if (platform::EntryAt(directory + face.stem + ".bdf") != platform::EntryKind::kNone)
      existing += directory + face.stem + ".bdf\n";
  if (!existing.empty() &&
      AppMessageBox(&parts_.owner, FormatString(ids::kExportReplaceFiles, existing.c_str()),
                    StringText(ids::kTitle), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  for (const WindowsFaceSource& face : exported.faces)
    if (!WriteOne(directory + face.stem + ".bdf", face.bdf)) return;
  Tell(parts_.owner, FormatString(ids::kExportedFaces, int(exported.faces.size()), folder.c_str()));
}

bool ExportBdfCommand::WriteOne(const std::string& path, const std::string& text) {
  std::string failure;
  if (WriteBdfFile(path, text, path, failure)) return true;
  Warn(parts_.owner, failure);
  return false;
}
