// SPDX-License-Identifier: MIT
// The main window's size rules, the controls it adds below its template's
// lists, and the settings it keeps between runs.
#include <algorithm>
#include <climits>

#include <wx/control.h>
#include <wx/display.h>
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

// The layout, in dialog units. From the top: each side's label and folder
// box, its tree, filter box, list (the FON list under its column header)
// and status line; the buttons under both, in as many rows as the width
// needs; the focused font's name at the bottom. Trees and lists share the
// height left, in the template's ratio.
constexpr int kMargin = 4;
constexpr int kColumnGap = 10;
constexpr int kLabelGap = 3;
constexpr int kFieldHeight = 12;
constexpr int kStatusHeight = 9;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kRowGap = 2;
// The FON list's column header, at the top of the list's place.
constexpr int kHeaderHeight = 12;
// The template's tree and list heights, whose ratio they keep.
constexpr int kTemplateTree = 103;
constexpr int kTemplateList = 111;
// The least a tree, a list (with its header) and a column are given.
constexpr int kMinTree = 36;
constexpr int kMinList = 40;
constexpr int kMinColumn = 96;
constexpr int kMinPathWidth = 40;
// The template's button width, which a button keeps where there is room;
// Convert gives some of it to the sizes box beside it, which fills the
// rest of its row and never shrinks below its minimum.
constexpr int kButtonWidth = 50;
constexpr int kConvertWidth = 40;
constexpr int kSizesMinWidth = 36;
// The height of everything but the trees and lists, less the button rows.
constexpr int kFixedHeight = kMargin + kFieldHeight + kRowGap + 3 + kFieldHeight + 2 + 2 +
                             kStatusHeight + 4 + 2 + kStatusHeight + kMargin;

const char* const kGeometryX = "MainWindow/X";
// What GetNumber gives for a place never saved.
constexpr long kNoPlace = LONG_MIN;
const char* const kGeometryY = "MainWindow/Y";
const char* const kGeometryWidth = "MainWindow/Width";
const char* const kGeometryHeight = "MainWindow/Height";
const char* const kSourceFolder = "MainWindow/SourceFolder";
const char* const kDestinationFolder = "MainWindow/DestinationFolder";
const char* const kOutlineSizesSetting = "MainWindow/OutlineSizes";

// The template's labels have no id: found by their text.
wxWindow* LabelWithText(wxWindow* parent, const char* text) {
  for (wxWindow* child : parent->GetChildren())
    if (dynamic_cast<wxStaticText*>(child) && child->GetLabel() == text) return child;
  return nullptr;
}

const char* const kSideLabels[2] = {"BDF/PCF Files:", "FON Files:"};

// A control of a button row: the width it takes where the row has room,
// the least it can do with, and whether it fills what its row leaves.
struct RowSlot {
  int id;
  int preferred, minimum;
  bool fills;
};

// A control's best width in dialog units.
int UnitsWide(const wxWindow& dialog, wxWindow* w) {
  return w ? dialog.ConvertPixelsToDialog(w->GetBestSize()).x : 0;
}

// A Select All button is wide enough for either of its captions.
int SelectAllUnits(const CDialog& dialog, int id, int selectText, int deselectText) {
  wxWindow* button = dialog.GetDlgItem(id);
  if (!button) return 0;
  const wxString label = wxControl::RemoveMnemonics(button->GetLabel());
  const int padding = button->GetBestSize().x - button->GetTextExtent(label).x;
  int widest = 0;
  for (int text : {selectText, deselectText})
    widest = std::max(widest, button->GetTextExtent(wxControl::RemoveMnemonics(
                                  wxString::FromUTF8(StringText(text)))).x);
  return dialog.ConvertPixelsToDialog(wxSize(widest + padding, 0)).x;
}

// The buttons under a side (0 the sources) and the sizes box.
std::vector<RowSlot> ButtonRow(const CDialog& dialog, int side) {
  if (side == 0)
    return {{kSelectAllBdf, kButtonWidth,
             SelectAllUnits(dialog, kSelectAllBdf, ids::kSelectAllBdf, ids::kDeselectAllBdf),
             false},
            {kConvert, kConvertWidth, UnitsWide(dialog, dialog.GetDlgItem(kConvert)), false},
            {kOutlineSizes, kSizesMinWidth, kSizesMinWidth, true}};
  return {{kDelete, kButtonWidth, UnitsWide(dialog, dialog.GetDlgItem(kDelete)), false},
          {kSelectAllFon, kButtonWidth,
           SelectAllUnits(dialog, kSelectAllFon, ids::kSelectAllFon, ids::kDeselectAllFon), false}};
}

// The slots of a row over a column width wide: at their preferred widths
// where those fit, else shrunk toward their least, else wrapped onto more
// rows; a filling slot takes what its row leaves. Gives each slot its x
// and row, and how many rows there are.
int FlowRow(const std::vector<RowSlot>& slots, int width, std::vector<wxRect>& places) {
  int least = -kButtonGap;
  for (const RowSlot& s : slots) least += s.minimum + kButtonGap;
  places.assign(slots.size(), wxRect());
  if (least <= width) {
    // One row: each slot as wide as it prefers, as far as the room goes.
    int spare = width - least;
    int x = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
      const int grow = std::min(spare, std::max(0, slots[i].preferred - slots[i].minimum));
      spare -= grow;
      places[i] = wxRect(x, 0, slots[i].minimum + grow, 1);
      x += places[i].width + kButtonGap;
    }
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i].fills) {
        const int extra = width - (places.back().GetRight() + 1);
        places[i].width += extra;
        for (size_t j = i + 1; j < slots.size(); ++j) places[j].x += extra;
      }
    return 1;
  }
  int row = 0, x = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    const int w = std::min(width, slots[i].minimum);
    if (x > 0 && x + w > width) {
      ++row;
      x = 0;
    }
    places[i] = wxRect(x, row, slots[i].fills ? width - x : w, 1);
    x += w + kButtonGap;
  }
  return row + 1;
}

// A side's width in a client area that many dialog units wide.
int ColumnUnits(int clientUnits) { return (clientUnits - 2 * kMargin - kColumnGap) / 2; }

int ButtonRowsHeight(int rows) { return rows * kButtonHeight + (rows - 1) * kRowGap; }

}  // namespace

void CMainDlg::AddListControls() {
  for (int id : {kBdfPath, kFonPath}) {
    auto* path = new wxTextCtrl(this, id, wxString());
    path->SetToolTip(wxString::FromUTF8(StringText(ids::kPathTip)));
    AddDlgItem(id, path);
  }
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
  OrderForTab();
  SetMinClientSize(SmallestClientSize());
  // The template's size and the rows added to it, wide enough for each
  // side's buttons in one row, as far as the screen has room: the layout
  // takes what it is given.
  const res::DialogTemplate& t = res::Dialog(res::kMainDialog);
  int oneRow = 0;
  for (int side = 0; side < 2; ++side) {
    int width = -kButtonGap;
    for (const RowSlot& slot : ButtonRow(*this, side))
      width += std::max(slot.preferred, slot.minimum) + kButtonGap;
    oneRow = std::max(oneRow, width);
  }
  const wxRect start = DialogUnitsToPixels(
      0, 0, std::max(t.width, 2 * (oneRow + kMargin + 4) + kColumnGap),
      t.height + kFieldHeight + kRowGap + kFieldHeight + kStatusHeight * 2 + 8);
  wxSize size(start.width, start.height + MenuStripHeight());
  const int display = wxDisplay::GetFromWindow(this);
  const wxRect room = wxDisplay(display == wxNOT_FOUND ? 0 : unsigned(display)).GetClientArea();
  // Before the window is shown the frame the window manager adds is not
  // known: room is left for a title bar and borders.
  const wxSize frame = GetSize() - GetClientSize();
  size.DecTo(room.GetSize() - wxSize(std::max(frame.x, 16), std::max(frame.y, 48)));
  size.IncTo(GetMinClientSize());
  SetClientSize(size);
  Bind(wxEVT_SIZE, &CMainDlg::OnSize, this);
  LayoutControls();
}

// Tab goes as the eye does: down the source side, from its folder box to
// the buttons under it, then down the destination side.
void CMainDlg::OrderForTab() {
  const int order[] = {kBdfPath,         kSourceTree, kBdfFilter,   kBdfList,
                       kBdfStatus,       kSelectAllBdf, kConvert,   kOutlineSizes,
                       kFonPath,         kDestinationTree, kFonFilter, kFonHeader,
                       kFonList,         kFonStatus,  kDelete,      kSelectAllFon,
                       kFontNameStatus};
  wxWindow* previous = LabelWithText(this, kSideLabels[0]);
  for (int id : order) {
    wxWindow* w = GetDlgItem(id);
    if (!w) continue;
    if (id == kFonPath)
      if (wxWindow* label = LabelWithText(this, kSideLabels[1])) {
        if (previous) label->MoveAfterInTabOrder(previous);
        previous = label;
      }
    if (previous) w->MoveAfterInTabOrder(previous);
    previous = w;
  }
}

void CMainDlg::OnSize(wxSizeEvent& event) {
  LayoutControls();
  event.Skip();
}

wxSize CMainDlg::SmallestClientSize() const {
  int column = kMinColumn;
  for (int side = 0; side < 2; ++side) {
    for (const RowSlot& s : ButtonRow(*this, side)) column = std::max(column, s.minimum);
    wxWindow* label = LabelWithText(const_cast<CMainDlg*>(this), kSideLabels[side]);
    column = std::max(column, UnitsWide(*this, label) + kLabelGap + kMinPathWidth);
  }
  int rows = 1;
  std::vector<wxRect> places;
  for (int side = 0; side < 2; ++side)
    rows = std::max(rows, FlowRow(ButtonRow(*this, side), column, places));
  const wxRect r = DialogUnitsToPixels(
      0, 0, 2 * column + 2 * kMargin + kColumnGap,
      kFixedHeight + ButtonRowsHeight(rows) + kMinTree + kMinList);
  return wxSize(r.width, r.height + MenuStripHeight());
}

void CMainDlg::LayoutControls() {
  const int top = MenuStripHeight();
  const wxSize client = GetClientSize();
  const wxSize units = ConvertPixelsToDialog(wxSize(client.x, client.y - top));
  const int column = std::max(1, ColumnUnits(units.x));
  const int xs[2] = {kMargin, kMargin + column + kColumnGap};
  std::vector<wxRect> places[2];
  int rows = 1;
  for (int side = 0; side < 2; ++side)
    rows = std::max(rows, FlowRow(ButtonRow(*this, side), column, places[side]));
  const int fixed = kFixedHeight + ButtonRowsHeight(rows);
  const int shared = std::max(kMinTree + kMinList, units.y - fixed);
  const int treeHeight =
      std::max(kMinTree, shared * kTemplateTree / (kTemplateTree + kTemplateList));
  const int listHeight = shared - treeHeight;
  const int pathY = kMargin;
  const int treeY = pathY + kFieldHeight + kRowGap;
  const int filterY = treeY + treeHeight + 3;
  const int listY = filterY + kFieldHeight + 2;
  const int statusY = listY + listHeight + 2;
  const int buttonY = statusY + kStatusHeight + 4;
  const int nameY = buttonY + ButtonRowsHeight(rows) + 2;
  // Both corners converted, so that a control ends where the next begins.
  auto place = [&](wxWindow* w, int x, int y, int width, int height) {
    if (!w) return;
    const wxRect from = DialogUnitsToPixels(x, y, 0, 0);
    const wxRect to = DialogUnitsToPixels(x + width, y + height, 0, 0);
    w->SetSize(from.x, from.y + top, to.x - from.x, to.y - from.y);
  };
  const int trees[2] = {kSourceTree, kDestinationTree};
  const int paths[2] = {kBdfPath, kFonPath};
  const int filters[2] = {kBdfFilter, kFonFilter};
  const int lists[2] = {kBdfList, kFonList};
  const int statuses[2] = {kBdfStatus, kFonStatus};
  for (int side = 0; side < 2; ++side) {
    wxWindow* label = LabelWithText(this, kSideLabels[side]);
    const int labelWidth = std::min(UnitsWide(*this, label), column - kLabelGap - kMinPathWidth);
    place(label, xs[side], pathY + (kFieldHeight - 8) / 2, labelWidth, 8);
    place(GetDlgItem(paths[side]), xs[side] + labelWidth + kLabelGap, pathY,
          column - labelWidth - kLabelGap, kFieldHeight);
    place(GetDlgItem(trees[side]), xs[side], treeY, column, treeHeight);
    place(GetDlgItem(filters[side]), xs[side], filterY, column, kFieldHeight);
    // The FON list's header takes the top of the list's place.
    const int header = lists[side] == kFonList ? kHeaderHeight : 0;
    if (header) place(GetDlgItem(kFonHeader), xs[side], listY, column, header);
    place(GetDlgItem(lists[side]), xs[side], listY + header, column, listHeight - header);
    place(GetDlgItem(statuses[side]), xs[side], statusY, column, kStatusHeight);
    const std::vector<RowSlot> slots = ButtonRow(*this, side);
    for (size_t i = 0; i < slots.size(); ++i)
      place(GetDlgItem(slots[i].id), xs[side] + places[side][i].x,
            buttonY + places[side][i].y * (kButtonHeight + kRowGap), places[side][i].width,
            kButtonHeight);
  }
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
