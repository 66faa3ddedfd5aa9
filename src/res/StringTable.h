// SPDX-License-Identifier: MIT
// The program's string table: every message, caption and file-name format,
// by number.
#pragma once

#include <string>

// The text of string id; an empty text for an unknown id.
const char* StringText(int id);

// The text of string id used as a printf format.
std::string FormatString(int id, ...);

// Ids of the string table, by what they are for.
namespace ids {
constexpr int kDeselectAllBdf = 102;
constexpr int kSelectAllBdf = 103;
constexpr int kDeselectAllFon = 104;
constexpr int kSelectAllFon = 105;
constexpr int kDeletePrompt = 106;
constexpr int kReplacePrompt = 107;
constexpr int kFontsDirCreated = 108;
constexpr int kConvertedCount = 110;
constexpr int kDeletedCount = 111;
constexpr int kTitle = 115;
constexpr int kFontsDirFormat = 117;
constexpr int kFileNotFound = 118;
constexpr int kHelpFile = 119;
constexpr int kAliasFileFormat = 120;
constexpr int kEditSuffix = 124;
constexpr int kAddSuffix = 125;
constexpr int kOutOfMemory = 126;
constexpr int kAliasSaveError = 127;
constexpr int kSaveChanges = 128;
constexpr int kNoFonts = 130;
constexpr int kAliasTaken = 131;
constexpr int kAliasEmpty = 132;
constexpr int kHelpViewer = 133;
constexpr int kConvertReadOnlyDir = 134;
constexpr int kConvertDiskError = 136;
constexpr int kDeleteDiskError = 138;
constexpr int kUnusableFonts = 139;
constexpr int kNotReady = 141;
constexpr int kAliasKeyword = 142;
constexpr int kFileNameAlias = 143;
constexpr int kUserAlias = 144;
constexpr int kXlfdLabel = 145;
constexpr int kPageOf = 146;
constexpr int kShowFontFailed = 147;
constexpr int kNoCharacter = 148;
constexpr int kServerClass = 149;
constexpr int kRunFailed = 150;
constexpr int kServerMessage = 151;
constexpr int kServerProgram = 152;
constexpr int kRestartQuestion = 153;
constexpr int kConvertReadOnlyFontsDir = 154;
constexpr int kDeleteReadOnlyFontsDir = 155;
constexpr int kAliasReadOnly = 156;
constexpr int kBuildNoPermission = 157;
constexpr int kCannotCreateShared = 158;
constexpr int kCannotMapShared = 159;
}  // namespace ids

// The program's own texts beyond that table: messages of the alias checks
// the fonts database and alias dialogs add. Their ids start at 1000, clear
// of the table's numbers; StringText and FormatString read them alike.
namespace ids {
constexpr int kFirstExtension = 1000;
constexpr int kLineOfFile = 1000;             // %d line number, %s file
constexpr int kAliasFileRejected = 1001;      // %s where, %s what the line holds
constexpr int kNoAliasDefinition = 1002;      // %s alias name
constexpr int kAliasNameProblem = 1003;       // %s alias name, %s what it holds
constexpr int kEnteredAliasProblem = 1004;    // %s what the name holds
constexpr int kNotAnAdminFile = 1500;           // %s the file
constexpr int kCommandStopped = 1501;           // %s what went wrong
constexpr int kAdminFileTooLarge = 1502;        // %s the file, %d the limit in MiB
constexpr int kSourceNameUnusable = 1503;       // completes 1300
constexpr int kRunningElsewhere = 1504;
constexpr int kWaitingForLock = 1505;           // %s the directory, %s its lock's holder, %d seconds
// Why an alias name is refused, completing 1003 and 1004.
constexpr int kAliasHoldsLineBreak = 1010;
constexpr int kAliasHoldsStrayQuote = 1011;
constexpr int kAliasHoldsUnquotedBlank = 1012;
constexpr int kAliasHoldsBackslash = 1013;
constexpr int kAliasBeginsWithCommentMark = 1014;
constexpr int kAliasTooLong = 1015;
constexpr int kAliasOfItself = 1016;
constexpr int kAliasWithoutTarget = 1017;
constexpr int kAliasHoldsControlByte = 1018;
// A save of the fonts database dialog that the alias file, changed by
// another writer meanwhile, no longer takes.
constexpr int kAliasFileChanged = 1100;  // %s alias file, %s alias name, %s why (1101, 1102)
constexpr int kAliasNowTaken = 1101;
constexpr int kAliasNoLongerDefined = 1102;
// The Show Font dialog's own texts.
constexpr int kRowOf = 1400;           // %02X row, %d its place, %d the row count
constexpr int kGoTo = 1401;            // the Go to button
constexpr int kZoomLabel = 1402;
constexpr int kSampleLabel = 1403;
constexpr int kGlyphMetrics = 1404;    // %d width, %d left, %d right bearing, %d ascent, %d descent
constexpr int kCodeNotInFont = 1405;   // %s the code as typed
constexpr int kShowSourceFailed = 1406; // %s file, %s why
constexpr int kLacksGlyph = 1407;       // the detail of a code without a glyph of its own
constexpr int kDrawsDefault = 1408;    // what the server draws for it instead
constexpr int kDrawsNothing = 1409;    // ... for a font without a default character
constexpr int kShowFontTitle = 1410;   // %s caption, %s file name, %s its directory
constexpr int kRowsWithGlyphs = 1411;  // the rows list's tip
// The X server restart.
constexpr int kServerNotRestarted = 1600;  // %s the server program
// A write that failed (failure_text::WriteFailure).
constexpr int kWriteFailed = 1601;     // %s file, %s reason (1602-1606)
constexpr int kReasonDiskFull = 1602;
constexpr int kReasonReadOnly = 1603;
constexpr int kReasonNoPermission = 1604;
constexpr int kReasonIoError = 1605;
constexpr int kReasonUnknown = 1606;
constexpr int kNoFontInPlace = 1607;
constexpr int kOneFontInPlace = 1608;
constexpr int kFontsInPlace = 1609;    // %d fonts
// The offer of the source directory's aliases after a Convert.
constexpr int kAliasOfferQuestion = 1610;  // %d aliases
constexpr int kAliasOfferLeftOut = 1611;
// The main window's batches, lists and dialogs.
constexpr int kNotUsableFont = 1300;          // %s source path, %s reason (1301-1307)
constexpr int kSourceVanished = 1301;
constexpr int kSourceNotAFile = 1302;
constexpr int kSourceTooLarge = 1303;
constexpr int kSourceBadCompressed = 1304;
constexpr int kSourceUnreadable = 1305;
constexpr int kSourceRejected = 1306;
constexpr int kSourceTooLargeForFon = 1307;
constexpr int kSourceConversionLost = 1328;  // completes 1300
constexpr int kSkippedSources = 1308;         // %s the skipped sources, one a line
constexpr int kSameOutputSources = 1309;      // %s lines of 1310
constexpr int kSameOutputLine = 1310;         // %s output, %s the source kept, %s those left out
constexpr int kBatchProgress = 1311;          // %d done, %d total, %s file
constexpr int kFontsDirBuilt = 1312;          // %s directory, %d fonts listed
constexpr int kSelectedOfCount = 1313;        // %d selected, %d listed
constexpr int kFilterHint = 1314;
constexpr int kSkipLabel = 1315;
constexpr int kStopLabel = 1316;
constexpr int kDeleteAliasPrompt = 1317;      // %s alias name
constexpr int kConvertProgressCaption = 1318;
constexpr int kAliasFileReadOnlyAtOpen = 1319;  // %s directory, %s alias file
constexpr int kFileColumn = 1320;             // the FON list's column titles
constexpr int kFontNameColumn = 1321;
constexpr int kNotInFontsDir = 1322;          // a .fon file without a line in fonts.dir
constexpr int kChooseSameOutput = 1323;       // above the choices of 1324
constexpr int kSameOutputChoice = 1324;       // %s output file
constexpr int kDeleteProgressCaption = 1325;
constexpr int kOutlineSizesTip = 1326;        // the sizes box beside Convert
constexpr int kBadOutlineSizes = 1327;        // %s the text, %d smallest, %d largest
constexpr int kConvertCancelled = 1330;       // %d fonts converted, %d sources left
constexpr int kDeletePromptOfTotal = 1331;    // %d the file's place, %d files to delete
constexpr int kNoToAllLabel = 1332;
// Font Properties, Export to BDF, Check Directory and Find by Name.
constexpr int kPropertiesTitle = 1340;        // %s file name
constexpr int kRasterFontsUnread = 1341;      // %s file
constexpr int kExportTitle = 1342;
constexpr int kExportWildcard = 1343;
constexpr int kExportedFile = 1344;           // %s file written
constexpr int kExportFacesFolder = 1345;      // %d faces, %s file
constexpr int kExportedFaces = 1346;          // %d files, %s folder
constexpr int kExportReplaceFiles = 1347;     // %s the files, one a line
constexpr int kCheckTitle = 1348;             // %s directory
constexpr int kCheckRefused = 1349;           // %s directory
constexpr int kCheckWarnings = 1350;          // %s directory
constexpr int kCheckClean = 1351;             // %s directory
constexpr int kWhereColumn = 1352;
constexpr int kReasonColumn = 1353;
constexpr int kFindTitle = 1354;              // %s directory
constexpr int kPatternLabel = 1355;
constexpr int kFindButton = 1356;
constexpr int kAliasOfTarget = 1357;          // %s target
constexpr int kNamesFound = 1358;             // %d names, %s directory, %s pattern
constexpr int kNoNameFound = 1359;            // %s directory, %s pattern
constexpr int kNoNameFiles = 1360;            // %s directory
constexpr int kCloseLabel = 1361;
constexpr int kPatternTip = 1362;
// A batch of several folders' sources.
constexpr int kSelectedElsewhere = 1363;      // %s the status line, %d sources of other folders
constexpr int kSourceWithResolution = 1364;   // %s source, %s its resolution
// What a Convert notes of the sources it converted (NoteTexts).
constexpr int kNoteServerRefuses = 1370;     // %s what the server says
constexpr int kNoteCodesLeftOut = 1371;      // %u codes
constexpr int kConvertNotesLabel = 1372;     // above the list of notes after a batch
constexpr int kNoteColumn = 1373;
constexpr int kPathTip = 1380;                // the folder box above each tree
constexpr int kNoSuchFolder = 1381;           // %s the path typed
constexpr int kNotAFolder = 1382;             // %s the path typed
constexpr int kFolderNotShown = 1383;         // %s the path typed
constexpr int kSelectedOfCountFiltered = 1384;  // %d selected, %d shown, %d hidden
}  // namespace ids
