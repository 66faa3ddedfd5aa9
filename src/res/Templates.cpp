// SPDX-License-Identifier: MIT
#include "res/Templates.h"

#include <stdexcept>

namespace res {
namespace {

using K = ControlKind;
constexpr unsigned kListStyle = kSorted | kExtendedSelection | kNotify | kVerticalScroll;
constexpr unsigned kTreeStyle = kTreeButtons | kTreeLines | kTreeLinesAtRoot | kShowSelectionAlways;
constexpr unsigned kNamesListStyle =
    kSorted | kNotify | kNoIntegralHeight | kVerticalScroll | kHorizontalScroll;
constexpr unsigned kEditStyle = kHorizontalScroll | kBorder;

const DialogTemplate kDialogs[] = {
    {kMainDialog, "Tarnwick Font Manager", 290, 257, kMainMenu, true,
     {
         {kStaticId, K::kStatic, "BDF/PCF Files:", 4, 4, 66, 8, 0},
         {kStaticId, K::kStatic, "FON Files:", 149, 4, 66, 8, 0},
         {1003, K::kTreeView, "", 4, 14, 136, 103, kTreeStyle},
         {1004, K::kTreeView, "", 150, 14, 136, 103, kTreeStyle},
         {1005, K::kListBox, "", 4, 120, 136, 111, kListStyle},
         {1006, K::kListBox, "", 150, 120, 136, 111, kListStyle},
         {1007, K::kButton, "<<&Select All", 14, 239, 50, 14, 0},
         {1008, K::kDefaultButton, "&Convert", 79, 239, 50, 14, 0},
         {1009, K::kButton, "&Delete", 160, 239, 50, 14, 0},
         {1010, K::kButton, "S&elect All >>", 222, 239, 50, 14, 0},
     },
     true},
    {kConfirmDialog, "Tarnwick Font Manager", 194, 65, 0, false,
     {
         {6, K::kDefaultButton, "&Yes", 7, 44, 36, 14, 0},
         {1, K::kButton, "Yes to &All", 55, 44, 36, 14, 0},
         {7, K::kButton, "&No", 103, 44, 36, 14, 0},
         {2, K::kButton, "Cancel", 151, 44, 36, 14, 0},
         {1011, K::kStatic, "", 7, 7, 180, 12, 0},
         {1039, K::kEdit, "", 7, 23, 180, 12, kReadOnly | kEditStyle},
     }},
    {kShowFontDialog, "Tarnwick Show Font", 405, 264, 0, false,
     {
         {8, K::kDefaultButton, "&Close", 7, 7, 57, 14, 0},
         {1046, K::kButton, "Previous Page", 65, 7, 57, 14, 0},
         {1045, K::kButton, "Next Page", 123, 7, 57, 14, 0},
         {kStaticId, K::kStatic, "Page :", 189, 10, 22, 8, 0},
         {1050, K::kStatic, "", 216, 10, 48, 8, 0},
         {kStaticId, K::kStatic, "Character : ", 285, 10, 38, 8, 0},
         {1049, K::kStatic, "", 328, 10, 59, 8, 0},
         {1048, K::kCenteredStatic, "", 7, 31, 391, 8, 0},
         {1053, K::kGroupBox, "", 7, 47, 391, 210, kHidden},
     }},
    {kFontsDatabaseDialog, "Tarnwick Font Manager", 339, 135, 0, false,
     {
         {1024, K::kButton, "S&how Font", 37, 114, 44, 14, 0},
         {1025, K::kButton, "&Add Alias", 92, 114, 44, 14, 0},
         {1031, K::kButton, "&Edit Alias", 147, 114, 44, 14, 0},
         {1034, K::kButton, "&Delete Alias", 202, 114, 44, 14, 0},
         {1, K::kButton, "&Close", 257, 114, 44, 14, 0},
         {1021, K::kStatic, "Directory", 7, 12, 325, 8, 0},
         {kStaticId, K::kStatic, "Font Files :", 7, 25, 35, 8, 0},
         {1044, K::kStatic, "", 128, 25, 204, 8, 0},
         {1032, K::kListBox, "", 7, 34, 115, 74, kNamesListStyle},
         {1033, K::kListBox, "", 128, 34, 204, 74, kNamesListStyle},
     }},
    {kAliasDialog, "Tarnwick Font Manager", 293, 74, 0, false,
     {
         {kStaticId, K::kStatic, "FONT FILE :", 9, 7, 56, 8, 0},
         {1035, K::kStatic, "Static", 71, 7, 215, 8, 0},
         {kStaticId, K::kStatic, "XLFD NAME :", 9, 22, 56, 8, 0},
         {1030, K::kEdit, "", 71, 19, 215, 12, kEditStyle},
         {kStaticId, K::kStatic, "ALIAS NAME :", 7, 39, 56, 8, 0},
         {1029, K::kEdit, "", 71, 36, 215, 12, kEditStyle},
         {1, K::kDefaultButton, "OK", 87, 53, 50, 14, 0},
         {2, K::kButton, "Cancel", 157, 53, 50, 14, 0},
     }},
};

const std::vector<MenuPopup> kMainMenuPopups = {
    // Each item that has a key names it; the main window answers the keys
    // itself (a dialog has no menu bar to take them).
    {"&File", {{kCmdRefresh, "&Refresh\tF5"}, {0, ""}, {kCmdExit, "E&xit\tCtrl+Q"}}},
    {"&Actions",
     {{kCmdConvert, "&Convert\tCtrl+Enter"},
      {kCmdDelete, "&Delete\tDel"},
      {0, ""},
      {kCmdBuildFontsDir, "&Build FONTS.DIR"},
      {kCmdEditFontsDatabase, "&Edit Fonts Database"},
      {kCmdShowFont, "&Show Font"},
      {kCmdShowSourceFont, "Show S&ource Font"},
      {0, ""},
      {kCmdFontProperties, "Font &Properties..."},
      {kCmdExportBdf, "E&xport to BDF..."},
      {kCmdCheckDirectory, "Chec&k Directory..."},
      {kCmdFindByName, "&Find by Name..."}}},
    {"&Help", {{kCmdHelp, "&Help\tF1"}, {0, ""}, {kCmdAbout, "&About..."}}},
};

// A page of glyphs on a sheet: the program's icon.
const char* const kIcon[] = {
    "32 32 4 1",
    "  c None",
    ". c #1F3A68",
    "+ c #FFFFFF",
    "# c #C8D4E8",
    "                                ",
    "  ............................  ",
    "  .++++++++++++++++++++++++++.  ",
    "  .+#########+#########+####+.  ",
    "  .+#...#####+####..###+#..#+.  ",
    "  .+#.#.#####+###.##.##+#..#+.  ",
    "  .+#...#####+###.##.##+#..#+.  ",
    "  .+#.#.#####+###....##+#..#+.  ",
    "  .+#.#.#####+###.##.##+####+.  ",
    "  .+#########+#########+####+.  ",
    "  .++++++++++++++++++++++++++.  ",
    "  .+#########+#########+####+.  ",
    "  .+#....####+###...###+#..#+.  ",
    "  .+#.###.###+##.###.##+#..#+.  ",
    "  .+#....####+##.######+#..#+.  ",
    "  .+#.###.###+##.###.##+#..#+.  ",
    "  .+#....####+###...###+####+.  ",
    "  .+#########+#########+####+.  ",
    "  .++++++++++++++++++++++++++.  ",
    "  .+#########+#########+####+.  ",
    "  .+#...#####+##.....##+#..#+.  ",
    "  .+#.##.####+##.######+#..#+.  ",
    "  .+#.###.###+##....###+#..#+.  ",
    "  .+#.##.####+##.######+#..#+.  ",
    "  .+#...#####+##.....##+####+.  ",
    "  .+#########+#########+####+.  ",
    "  .++++++++++++++++++++++++++.  ",
    "  ............................  ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};

}  // namespace

const DialogTemplate& Dialog(int id) {
  for (const DialogTemplate& d : kDialogs)
    if (d.id == id) return d;
  throw std::out_of_range("no dialog template " + std::to_string(id));
}

const std::vector<MenuPopup>& Menu(int id) {
  if (id != kMainMenu) throw std::out_of_range("no menu " + std::to_string(id));
  return kMainMenuPopups;
}

const char* const* ProgramIconXpm() { return kIcon; }

}  // namespace res
