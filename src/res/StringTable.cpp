// SPDX-License-Identifier: MIT
#include "res/StringTable.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

struct StringEntry {
  int id;
  const char* text;
};

// The texts stand exactly as the program has always shown them, spacing and
// spelling included.
constexpr StringEntry kStrings[] = {
    {102, "De&select All"},
    {103, "&Select All"},
    {104, "D&eselect All "},
    {105, "S&elect All "},
    {106, "Delete File :"},
    {107, "Replace File :"},
    {108, "File %sFONTS.DIR \r\n will be created"},
    {110, "Total Number of BDF/PCF Files Converted : %d"},
    {111, "Total Number of FON Files Deleted : %d"},
    {115, "Tarnwick Font Manager"},
    {117, "%sfonts.dir"},
    {118, "The Following File Could Not be Found: %s"},
    {119, "glyphdesk.hlp"},
    {120, "%sfonts.ali"},
    {124, "Edit"},
    {125, "Add"},
    {126, "The system is running out of memory.  Please close some application to free up some "
          "memory."},
    {127, "An error occurred when saving alias information, as a result any changes made will not "
          "be saved."},
    {128, "Do you want to save your changes ?"},
    {130, "There are no fonts installed at this path."},
    {131, "The alias name you just enter already exsits in the alias database.  Please give another "
          "name."},
    {132, "The ALIAS NAME field cannot be empty."},
    {133, "Winhelp.exe "},
    {134, "Cannot convert font(s) to %s directory because it has read-only permission."},
    {136, "Font Manager could not convert font(s) because a disk error occurred.\n\t1) Make sure "
          "the selected drive is not write protected.\n\t2) Make sure the selected directory has "
          "write access."},
    {138, "Font Manager could not delete font(s) because a disk error occurred.\n\t1) Make sure "
          "the selected drive is not write protected.\n\t2) Make sure the selected directory has "
          "write access."},
    {139, "The following font files were not added in the database because the XServer cannot use "
          "them: "},
    {141, "%s is not accessible\n\nThe device is not ready."},
    {142, "FILE_NAMES_ALIASES"},
    {143, "File name defined alias"},
    {144, "User defined alias"},
    {145, "X logical font description "},
    {146, "%d of %d"},
    {147, "Failed to open Show Font dialog because an error occurred."},
    {148, "No Character"},
    {149, "TarnClass"},
    {150, "Tarnwick Font Manager could not run the following program : "},
    {151, "BrennixUpdateConfiguration"},
    {152, "x.exe"},
    {153, "The changes you made require a server recycle to take effect and all the running clients "
          "will be closed.  Do you want to restart the XServer ?"},
    {154, "Tarnwick Font Manager cannot convert fonts to '%s' directory because '%s' file does not "
          "have write permission."},
    {155, "Tarnwick Font Manager cannot delete fonts from '%s' directory because '%s' file does not "
          "have write permission."},
    {156, "Tarnwick Font Manager would not be able to save any changes made to the font database "
          "because '%s' file does not have write permission."},
    {157, "Tarnwick Font Manager cannot build '%s' file because it does not have write permission."},
    {158, "Unable to create shared file."},
    {159, "Unable to map shared file."},
};

// The program's own texts, from ids::kFirstExtension on.
constexpr StringEntry kExtensionStrings[] = {
    {1000, "Line %d of %s"},
    {1001, "%s %s.\n\nThe X server refuses the whole directory while the alias file holds this "
           "line: none of its fonts can be used."},
    {1002, "No line of the alias file defines %s."},
    {1003, "The alias name %s %s."},
    {1004, "The alias name you just entered %s.  Please give another name."},
    {1010, "holds a line break"},
    {1018, "holds a control character"},
    {1011, "holds a double quote that is not one of a pair enclosing the whole name"},
    {1012, "holds a blank but is not enclosed in double quotes"},
    {1013, "holds a backslash, which the X server reads as an escape"},
    {1014, "begins with '!', which would make its line a comment"},
    {1015, "is too long for the alias file"},
    {1016, "would be an alias of itself"},
    {1017, "has no font name to lead to"},
    {1100, "%s was changed by another program while the fonts database was open, and the alias "
           "%s %s.  Nothing was saved; open the fonts database again to see the file as it is "
           "now."},
    {1101, "is taken there now"},
    {1102, "is no longer defined there"},
    {1500, "'%s' is not a regular file, or is a link another user made or that leads to a file "
           "of another owner: Tarnwick Font Manager neither reads nor replaces it."},
    {1505, "'%s' is being changed by %s: Tarnwick Font Manager waits for it, at most %d seconds, "
           "and changes nothing if it is not done by then."},
    {1501, "Tarnwick Font Manager could not finish the command: %s."},
    {1503, "its font name or file name is empty or holds a control character, and cannot go "
           "into fonts.dir"},
    {1502, "'%s' is larger than any font index or alias file (%d MiB): Tarnwick Font Manager "
           "neither reads nor replaces it."},
    {1504, "Tarnwick Font Manager is running already, but its window is not on this display: "
           "it runs on another display of yours, or is still starting. Only one copy runs at a "
           "time; close that one to start it here."},
    {1400, "Row 0x%02X (%d of %d)"},
    {1401, "&Go to"},
    {1402, "Zoom :"},
    {1403, "Sample :"},
    {1404, "width %d, left bearing %d, right bearing %d, ascent %d, descent %d"},
    {1405, "%s is no code of this font."},
    {1406, "%s cannot be shown: %s."},
    {1407, "The font has no glyph for this code."},
    {1408, "The server draws the default character:"},
    {1409, "The server draws nothing: the font has no default character."},
    {1410, "%s - %s (%s)"},
    {1411, "Rows that hold glyphs"},
    {1600, "The X server was not asked to restart: the program %s cannot be run, and the server "
           "would be gone with nothing to start in its place. The server keeps running with its "
           "old font path; restart it yourself to take the changes."},
    {1601, "%s could not be written: %s."},
    {1602, "the disk is full"},
    {1603, "the file system is read-only"},
    {1604, "there is no permission to write it"},
    {1605, "the disk reported an input/output error"},
    {1606, "the reason is unknown"},
    {1607, "No font was written before it."},
    {1608, "1 font is in place."},
    {1609, "%d fonts are in place."},
    {1610, "%d aliases of the source directory name fonts converted now. Add them to fonts.ali?"},
    {1611, "Left out, as fonts.ali cannot take them:"},
    // The main window's batches, lists and dialogs.
    {1300, "%s is not a usable BDF or PCF font: %s.\n\nSkip it and go on with the other fonts, or "
           "stop the batch here?"},
    {1301, "the file is no longer there"},
    {1302, "it is no regular file"},
    {1303, "it is larger than any font, whole or decompressed"},
    {1304, "its compressed data is damaged"},
    {1305, "it cannot be read"},
    {1306, "the font reader does not accept its contents"},
    {1307, "the font is too large for a .FON file"},
    {1308, "Not converted, as they are no usable fonts:\n%s"},
    {1309, "Some fonts of the selection would be written to the same file:\n%s\nOnly the first of "
           "each is converted."},
    {1310, "%s from %s, not from %s"},
    {1311, "%d of %d: %s"},
    {1312, "FONTS.DIR of %s now lists %d font(s)."},
    {1313, "%d of %d selected"},
    {1314, "Filter: part of a file name or an X font name pattern"},
    {1315, "&Skip"},
    {1316, "S&top"},
    {1317, "Delete the alias %s?"},
    {1318, "Converting fonts"},
    {1319, "The fonts database of %s cannot be changed: %s does not have write permission."},
    {1320, "File"},
    {1321, "Font name"},
    {1322, "not in fonts.dir"},
    {1323, "Some fonts of the selection would be written to the same file. Choose the font to "
           "convert for each file; the others are left out."},
    {1324, "%s from"},
    {1325, "Deleting fonts"},
    {1326, "Pixel sizes at which outline fonts (.ttf, .otf, .pfb, .pfa) are converted, one .FON file each"},
    {1327, "The sizes '%s' are not pixel sizes from %d to %d separated by commas, such as 12,14,16."},
    {1328, "the process converting it ended before it was done (killed, or out of memory)"},
    {1330, "The conversion was cancelled.\n\nFonts converted : %d\nFiles left unconverted : %d"},
    {1331, "Delete File %d of %d :"},
    {1332, "N&o to All"},
    // What the tool does, from the main window: Font Properties, Export to
    // BDF, Check Directory, Find by Name.
    {1340, "Font Properties - %s"},
    {1341, "%s: its raster fonts cannot be read"},
    {1342, "Export to BDF"},
    {1343, "BDF fonts (*.bdf)|*.bdf|All files (*)|*"},
    {1344, "%s written."},
    {1345, "Folder for the %d faces of %s"},
    {1346, "%d BDF files written to %s."},
    {1347, "These files exist already:\n%s\nReplace them?"},
    {1348, "Check Directory - %s"},
    {1349, "%s: the X server would refuse this font directory."},
    {1350, "%s: the X server takes this font directory, but ignores or misreads what is listed here."},
    {1351, "%s: the X server takes this font directory as it is."},
    {1352, "Where"},
    {1353, "Reason"},
    {1354, "Find by Name - %s"},
    {1355, "&Pattern:"},
    {1356, "&Find"},
    {1357, "alias of %s"},
    {1358, "%d of the names of %s match %s."},
    {1359, "No name of %s matches %s."},
    {1360, "%s: no fonts.dir and no alias file"},
    {1361, "&Close"},
    {1362, "An X font name pattern: * stands for any text, ? for any one character"},
    {1363, "%s; %d more selected in other folders"},
    {1364, "%s (%s)"},
    {1370, "%s; its glyphs are converted all the same"},
    {1371, "%u codes past U+FFFF cannot be held by an X font; left out"},
    {1372, "Converted, with these notes on their sources:"},
    {1373, "Note"},
    {1380, "Type or paste a folder and press Enter to go there"},
    {1381, "Cannot go to %s: there is no such folder."},
    {1382, "Cannot go to %s: it is not a folder."},
    {1383, "Cannot go to %s: the folder cannot be opened."},
    {1384, "%d of %d selected, %d hidden by the filter"},
};

}  // namespace

const char* StringText(int id) {
  for (const StringEntry& entry : kStrings)
    if (entry.id == id) return entry.text;
  for (const StringEntry& entry : kExtensionStrings)
    if (entry.id == id) return entry.text;
  return "";
}

std::string FormatString(int id, ...) {
  va_list args;
  va_start(args, id);
  va_list copy;
  va_copy(copy, args);
  int size = vsnprintf(nullptr, 0, StringText(id), copy);
  va_end(copy);
  std::string out;
  if (size > 0) {
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    vsnprintf(buffer.data(), buffer.size(), StringText(id), args);
    out.assign(buffer.data(), static_cast<size_t>(size));
  }
  va_end(args);
  return out;
}
