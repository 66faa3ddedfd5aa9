// SPDX-License-Identifier: MIT
// The main window's size rules, the controls it adds below its template's
// lists, and the settings it keeps between runs.
#include <algorithm>
#include <climits>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/CMainDlg.h"
#include "convert/FreeTypeFont.h"
#include "platform/posix/Files.h"
#include "platform/wx/ListHeader.h"
#include "platform/wx/ScreenPlace.h"
#include "platform/wx/UserSettings.h"
#include "res/StringTable.h"

using namespace main_ids;

namespace {

// The layout, in dialog units. The template's controls keep their places at
// the smallest size; the rows added below them (a filter box above each
// list, a status line under it, the focused font's name at the bottom) make
// it this much taller.
constexpr int kMargin = 4;
constexpr int kColumnGap = 10;
constexpr int kLabelRow = 10;
constexpr int kFilterHeight = 12;
constexpr int kStatusHeight = 9;
constexpr int kButtonHeight = 14;
constexpr int kAddedHeight = 2 + kFilterHeight + 2 + kStatusHeight + 2 + kStatusHeight;
// The FON list's column header, at the top of the list's place.
constexpr int kHeaderHeight = 12;
// The template's tree and list heights, which share the height left over.
constexpr int kTemplateTree = 103;
constexpr int kTemplateList = 111;
// The buttons' offsets in their column at the template's column width.
constexpr int kTemplateColumn = 136;
constexpr int kButtonWidth = 50;
constexpr int kLeftButtons[] = {10, 75};
constexpr int kRightButtons[] = {10, 72};

const char* const kGeometryX = "MainWindow/X";
// What GetNumber gives for a place never saved.
constexpr long kNoPlace = LONG_MIN;
const char* const kGeometryY = "MainWindow/Y";
const char* const kGeometryWidth = "MainWindow/Width";
const char* const kGeometryHeight = "MainWindow/Height";
const char* const kSourceFolder = "MainWindow/SourceFolder";
const char* const kDestinationFolder = "MainWindow/DestinationFolder";
const char* const kOutlineSizesSetting = "MainWindow/OutlineSizes";
// The sizes box fills the row from Convert to the other side's first
// button, nearer Convert, whose box it is, and never shrinks below the
// minimum; Convert gives up some of its width to it, which its label does
// not need.
constexpr int kSizesGapLeft = 1;
constexpr int kSizesGapRight = 2;
constexpr int kSizesMinWidth = 30;
constexpr int kConvertWidth = 40;

// The template's labels have no id: found by their text.
wxWindow* LabelWithText(wxWindow* parent, const char* text) {
  for (wxWindow* child : parent->GetChildren())
    if (dynamic_cast<wxStaticText*>(child) && child->GetLabel() == text) return child;
  return nullptr;
}

}  // namespace

void CMainDlg::AddListControls() {
  for (int id : {kBdfFilter, kFonFilter}) {
    auto* filter = new wxTextCtrl(this, id, wxString());
    filter->SetHint(wxString::FromUTF8(StringText(ids::kFilterHint)));
    filter->SetToolTip(wxString::FromUTF8(StringText(ids::kFilterHint)));
    AddDlgItem(id, filter);
  }
  AddDlgItem(kFonHeader, destination_.MakeHeader(this, kFonHeader));
  auto* sizes = new wxTextCtrl(this, kOutlineSizes, wxString::FromUTF8(PixelSizesText(DefaultOutlineSizes())));
  sizes->SetToolTip(wxString::FromUTF8(StringText(ids::kOutlineSizesTip)));
  AddDlgItem(kOutlineSizes, sizes);
  for (int id : {kBdfStatus, kFonStatus, kFontNameStatus})
    AddDlgItem(id, new wxStaticText(this, id, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE));
  const res::DialogTemplate& t = res::Dialog(res::kMainDialog);
  const wxRect smallest = DialogUnitsToPixels(0, 0, t.width, t.height + kAddedHeight);
  SetMinClientSize(wxSize(smallest.width, smallest.height + MenuStripHeight()));
  SetClientSize(smallest.width, smallest.height + MenuStripHeight());
  Bind(wxEVT_SIZE, &CMainDlg::OnSize, this);
  LayoutControls();
}

void CMainDlg::OnSize(wxSizeEvent& event) {
  LayoutControls();
  event.Skip();
}

void CMainDlg::LayoutControls() {
  const int top = MenuStripHeight();
  const wxSize client = GetClientSize();
  const wxSize units = ConvertPixelsToDialog(wxSize(client.x, client.y - top));
  const int column = std::max(kTemplateColumn, (units.x - 2 * kMargin - kColumnGap) / 2);
  const int xs[2] = {kMargin, kMargin + column + kColumnGap};
  const int fixed = kLabelRow + kMargin + 3 + kAddedHeight + 4 + kButtonHeight + kMargin;
  const int shared = std::max(kTemplateTree + kTemplateList, units.y - fixed);
  const int treeHeight = shared * kTemplateTree / (kTemplateTree + kTemplateList);
  const int listHeight = shared - treeHeight;
  const int treeY = kMargin + kLabelRow;
  const int filterY = treeY + treeHeight + 3;
  const int listY = filterY + kFilterHeight + 2;
  const int statusY = listY + listHeight + 2;
  const int buttonY = statusY + kStatusHeight + 4;
  const int nameY = buttonY + kButtonHeight + 2;
  auto place = [&](wxWindow* w, int x, int y, int width, int height) {
    if (!w) return;
    wxRect r = DialogUnitsToPixels(x, y, width, height);
    r.y += top;
    w->SetSize(r);
  };
  const int trees[2] = {kSourceTree, kDestinationTree};
  const int filters[2] = {kBdfFilter, kFonFilter};
  const int lists[2] = {kBdfList, kFonList};
  const int statuses[2] = {kBdfStatus, kFonStatus};
  const int buttons[2][2] = {{kSelectAllBdf, kConvert}, {kDelete, kSelectAllFon}};
  const int* offsets[2] = {kLeftButtons, kRightButtons};
  place(LabelWithText(this, "BDF/PCF Files:"), xs[0], kMargin, 66, 8);
  place(LabelWithText(this, "FON Files:"), xs[1] - 1, kMargin, 66, 8);
  for (int side = 0; side < 2; ++side) {
    place(GetDlgItem(trees[side]), xs[side], treeY, column, treeHeight);
    place(GetDlgItem(filters[side]), xs[side], filterY, column, kFilterHeight);
    // The FON list's header takes the top of the list's place.
    const int header = lists[side] == kFonList ? kHeaderHeight : 0;
    if (header) place(GetDlgItem(kFonHeader), xs[side], listY, column, header);
    place(GetDlgItem(lists[side]), xs[side], listY + header, column, listHeight - header);
    place(GetDlgItem(statuses[side]), xs[side], statusY, column, kStatusHeight);
    for (int b = 0; b < 2; ++b)
      place(GetDlgItem(buttons[side][b]), xs[side] + offsets[side][b] * column / kTemplateColumn,
            buttonY, buttons[side][b] == kConvert ? kConvertWidth : kButtonWidth, kButtonHeight);
  }
  const int sizesX = xs[0] + kLeftButtons[1] * column / kTemplateColumn + kConvertWidth + kSizesGapLeft;
  const int sizesEnd = xs[1] + kRightButtons[0] * column / kTemplateColumn - kSizesGapRight;
  place(GetDlgItem(kOutlineSizes), sizesX, buttonY, std::max(kSizesMinWidth, sizesEnd - sizesX),
        kButtonHeight);
  place(GetDlgItem(kFontNameStatus), kMargin, nameY, units.x - 2 * kMargin, kStatusHeight);
  StretchMenuLine(client.x);
}

// The saved size and place, kept on a screen there is now (a monitor may
// have gone, the screen may be smaller); the window manager may still
// place the window as it will.
void CMainDlg::RestoreGeometry() {
  const UserSettings settings = UserSettings::Load();
  const wxSize smallest = GetMinSize();
  const long width = settings.GetNumber(kGeometryWidth, 0);
  const long height = settings.GetNumber(kGeometryHeight, 0);
  wxRect place(GetPosition(), GetSize());
  if (width >= smallest.x && height >= smallest.y) place.SetSize(wxSize(int(width), int(height)));
  const long x = settings.GetNumber(kGeometryX, kNoPlace);
  const long y = settings.GetNumber(kGeometryY, kNoPlace);
  if (x == kNoPlace || y == kNoPlace) {
    SetSize(PlaceOnScreens(place, ScreenAreas(), smallest).GetSize());
    CentreOnScreen();
    return;
  }
  // A number from the file, however large, is a place far off the screen.
  const auto coordinate = [](long v) { return int(std::clamp(v, long(INT_MIN / 2), long(INT_MAX / 2))); };
  place.SetPosition(wxPoint(coordinate(x), coordinate(y)));
  SetSize(PlaceOnScreens(place, ScreenAreas(), smallest));
}

void CMainDlg::RestoreSettings() {
  const UserSettings settings = UserSettings::Load();
  const std::string source = settings.Get(kSourceFolder);
  const std::string destination = settings.Get(kDestinationFolder);
  if (!source.empty() && platform::IsDirectory(source)) sources_.SetDirectory(source);
  if (!destination.empty() && platform::IsDirectory(destination))
    destination_.SetDirectory(destination);
  destination_.RestoreColumns(settings);
  std::vector<int> sizes;
  if (auto* box = Item<wxTextCtrl>(kOutlineSizes))
    if (ParsePixelSizes(settings.Get(kOutlineSizesSetting), sizes))
      box->ChangeValue(wxString::FromUTF8(PixelSizesText(sizes)));
}

void CMainDlg::SaveSettings() const {
  UserSettings settings = UserSettings::Load();
  const wxRect place = GetRect();
  settings.SetNumber(kGeometryX, place.x);
  settings.SetNumber(kGeometryY, place.y);
  settings.SetNumber(kGeometryWidth, place.width);
  settings.SetNumber(kGeometryHeight, place.height);
  settings.Set(kSourceFolder, sources_.directory());
  settings.Set(kDestinationFolder, destination_.directory());
  destination_.SaveColumns(settings);
  // Sizes that give none are not kept: the next start shows the last good
  // ones, or the defaults.
  std::vector<int> sizes;
  if (sources_.OutlineSizes(sizes)) settings.Set(kOutlineSizesSetting, PixelSizesText(sizes));
  settings.Save();
}
