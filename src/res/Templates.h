// SPDX-License-Identifier: MIT
// Dialog templates and the main menu, as data: every control with its id,
// kind, text, position and size in dialog units, and its style. The
// platform layer builds windows from them; nothing here knows a toolkit.
#pragma once

#include <string>
#include <vector>

namespace res {

// The id of controls that are never addressed (labels).
constexpr int kStaticId = -1;

enum class ControlKind {
  kButton,
  kDefaultButton,
  kStatic,          // left-aligned label
  kCenteredStatic,  // centred label
  kEdit,
  kListBox,
  kTreeView,
  kGroupBox,
};

// Style bits of a control.
enum ControlStyle : unsigned {
  kReadOnly = 1u << 0,
  kHorizontalScroll = 1u << 1,
  kVerticalScroll = 1u << 2,
  kBorder = 1u << 3,
  kHidden = 1u << 4,
  kSorted = 1u << 5,
  kExtendedSelection = 1u << 6,
  kNotify = 1u << 7,
  kNoIntegralHeight = 1u << 8,
  kTreeButtons = 1u << 9,
  kTreeLines = 1u << 10,
  kTreeLinesAtRoot = 1u << 11,
  kShowSelectionAlways = 1u << 12,
};

struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, width, height;  // dialog units
  unsigned style;
};

struct DialogTemplate {
  int id;
  const char* caption;
  int width, height;  // dialog units
  int menu;           // menu resource id, 0 for none
  bool minimizeBox;
  std::vector<ControlTemplate> controls;
  // The window may be resized, never below width x height; its owner lays
  // the controls out again at each size.
  bool resizable = false;
};

// Dialog template 102 (main window), 130 (confirmation), 131 (Show Font),
// 135 (fonts database) or 136 (alias). Throws std::out_of_range for any
// other id.
const DialogTemplate& Dialog(int id);

// Ids of the dialog templates.
constexpr int kMainDialog = 102;
constexpr int kConfirmDialog = 130;
constexpr int kShowFontDialog = 131;
constexpr int kFontsDatabaseDialog = 135;
constexpr int kAliasDialog = 136;

// A popup of a menu bar; an item with id 0 is a separator.
struct MenuItem {
  int id;
  const char* text;
};
struct MenuPopup {
  const char* title;
  std::vector<MenuItem> items;
};

// Menu 129 of the main window.
constexpr int kMainMenu = 129;
const std::vector<MenuPopup>& Menu(int id);

// Ids of the main menu's commands.
constexpr int kCmdExit = 1;
constexpr int kCmdHelp = 9;
constexpr int kCmdBuildFontsDir = 32771;
constexpr int kCmdEditFontsDatabase = 32772;
constexpr int kCmdAbout = 32774;
constexpr int kCmdShowFont = 32775;
// Beyond the menu of the original: the preview of the selected source.
constexpr int kCmdShowSourceFont = 32790;
// What the command-line tool does, from the window: info, export, check
// and list.
constexpr int kCmdFontProperties = 32800;
constexpr int kCmdExportBdf = 32801;
constexpr int kCmdCheckDirectory = 32802;
constexpr int kCmdFindByName = 32803;
// The buttons' commands, and both sides read again.
constexpr int kCmdConvert = 32811;
constexpr int kCmdDelete = 32812;
constexpr int kCmdRefresh = 32813;

// Icon 128, the program's icon, as XPM lines.
const char* const* ProgramIconXpm();

// Indexes of the tree image strip 133 (16 images of 16 x 15).
constexpr int kImageCount = 16;
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr int kImageClosedFolder = 0;
constexpr int kImageOpenFolder = 3;
constexpr int kImageRemovable = 7;
constexpr int kImageFixed = 8;
constexpr int kImageCdRom = 9;
constexpr int kImageNetwork = 10;

}  // namespace res
