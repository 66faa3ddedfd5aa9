// SPDX-License-Identifier: MIT
// The control and command ids of the main window: its template's, and those of
// the controls it adds below them.
#pragma once

// Control ids of the main window.
namespace main_ids {
constexpr int kSourceTree = 1003;
constexpr int kDestinationTree = 1004;
constexpr int kBdfList = 1005;
constexpr int kFonList = 1006;
constexpr int kSelectAllBdf = 1007;
constexpr int kConvert = 1008;
constexpr int kDelete = 1009;
constexpr int kSelectAllFon = 1010;
// Controls the window adds below its template's.
constexpr int kBdfFilter = 1320;
constexpr int kFonFilter = 1321;
constexpr int kBdfStatus = 1322;
constexpr int kFonStatus = 1323;
constexpr int kFontNameStatus = 1324;  // the focused font's XLFD
constexpr int kFonHeader = 1325;       // the FON list's column header
constexpr int kOutlineSizes = 1326;    // the pixel sizes of outline fonts, beside Convert
constexpr int kBdfPath = 1340;         // the source folder, typed or shown, above its tree
constexpr int kFonPath = 1341;         // the destination folder, above its tree
// The FON list's columns, in the header's order.
constexpr int kFonFileColumn = 0;
constexpr int kFonNameColumn = 1;
constexpr int kFirstSupportCommand = 2000;
constexpr int kLastSupportCommand = 2006;
}  // namespace main_ids
