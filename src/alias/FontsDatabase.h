// SPDX-License-Identifier: MIT
// The fonts database of one font directory, as the alias editor sees it:
// the directory's FONTS.DIR (read only: the fonts and their XLFD names) and
// its alias file fonts.ali (edited line by line and written back whole).
//
// The alias file is in the fonts.alias format the X font library reads. Its
// first line is the keyword "FILE_NAMES_ALIASES", which makes the file name
// of every font, without ".fon", an alias of that font. Every line the
// editor writes is an alias name, a TAB and its target (an XLFD or another
// alias); a field holding a blank is enclosed in double quotes, and the
// quotes are part of the stored field. Lines beginning with '!' are
// comments. Lines the editor does not edit keep every byte.
//
// Nothing here shows a message: operations return an AliasResult, and
// AliasMessageId tells which string-table message the GUI shows for it.
// Texts are 8-bit; offsets into them are ints, as the text scanning
// functions take them.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

// The in-memory database of one directory. The fonts database dialog owns
// one for its lifetime; the alias dialog only reads aliasText.
struct FontsDatabase {
  // Set by every successful AddAlias, RenameAlias and DeleteAlias; the
  // dialog may also set it itself. Never cleared by the operations here.
  bool modified = false;
  // The quoted XLFD of the font selected in the dialog; kept for the
  // dialog, unused here.
  std::string currentLogicalName;
  // Whole FONTS.DIR; empty when it could not be read.
  std::string fontsDirText;
  // Whole alias file; empty when there is none. Changed by the edits.
  std::string aliasText;
  // Offset of the next FONTS.DIR line ReadNextFontsDirLine returns.
  int readPosition = 0;
  // The number on FONTS.DIR's first line; 0 when it has none.
  int fontCount = 0;
  // Whether aliasText already begins with the keyword line, so that
  // WriteAliasFile must not put one in front of it. Set by Load from the
  // text as read; edits and WriteAliasFile leave it alone (after a write the
  // file on disk begins with the keyword either way).
  bool keywordPresent = true;
  // The alias file exists but could not be read whole. aliasText is then
  // empty, and WriteAliasFile refuses, so that the user's aliases are never
  // replaced by a file that lacks them.
  bool aliasUnreadable = false;
};

// What an operation came to. AliasMessageId gives the message the GUI shows.
enum class AliasResult {
  kDone,          // the edit was made, or the file written
  kOutOfMemory,   // message 126; the text is as it was
  kSaveFailed,    // message 127; the file on disk is as it was
  kNameTaken,     // message 131
  kEmptyName,     // message 132
  kNotFound,      // no alias line defines the name; the text is as it was

  // A field that would spoil its line, refused before anything changes.
  // Each is a line the X server either cannot take (it then drops the whole
  // directory) or takes otherwise than the editor shows it. No message of
  // the string table fits: the alias dialog refuses them as it refuses a
  // taken name, staying open; AliasProblemText says why.
  kLineBreak,     // holds a CR or LF
  kControlByte,   // holds another control character (NUL, ESC, DEL...) but
                  // a blank: a NUL ends the editor's reading of the file
  kStrayQuote,    // a double quote other than an enclosing pair
  kUnquotedBlank, // holds a blank but is not enclosed in double quotes
  kBackslash,     // holds a backslash, which escapes the next byte
  kCommentMark,   // begins with '!', which would make the line a comment
  kTooLong,       // longer than the line's field may be
  kSameAsTarget,  // the alias would name itself (without regard to case)
  kNoTarget,      // the target is empty: the font has no XLFD in FONTS.DIR
};

// The string id of the message the GUI shows for result: 126, 127, 131 or
// 132; 0 for the others (kDone and kNotFound need none; the field problems
// have no text of their own in the table).
int AliasMessageId(AliasResult result);

// A plain explanation of a field problem ("holds a backslash"), for the
// command-line tool and for a dialog that wants to say more than 131;
// empty for results that are no field problem.
const char* AliasProblemText(AliasResult result);

// A message that Load asks the GUI to show: a string id and the path it
// formats.
struct AliasMessage {
  int id;
  std::string path;
};
// The message's text, path (as PrintableName writes it) and any limit filled in.
std::string AliasMessageText(const AliasMessage& message);

// The path of directory's alias file, "%sfonts.ali"; directory may or may
// not end with '/'. Its FONTS.DIR is fontdb::FontsDirPath.
std::string AliasFilePath(const std::string& directory);

// Reads directory's FONTS.DIR and alias file into db (which is reset
// first), sets keywordPresent and fontCount, and leaves readPosition after
// FONTS.DIR's first line. Returns the messages to show, in order:
// - 118 with the FONTS.DIR path when it cannot be read (fontCount is 0);
// - 118 with the alias path when the alias file exists but cannot be read
//   (aliasUnreadable is set); a missing alias file is no message;
// - 126 when a file does not fit in memory (that text stays empty; for the
//   alias file aliasUnreadable is set).
//
// keywordPresent: false for an empty or missing alias file, true when the
// text begins with "FILE_NAMES_ALIASES" (compared with case) followed by a
// blank or the end of the text. A text shorter than the keyword cannot begin
// with it and gets false, so that the written file always begins with the
// keyword line.
std::vector<AliasMessage> LoadFontsDatabase(FontsDatabase& db, const std::string& directory);

// The FONTS.DIR line at readPosition without its line end, moving
// readPosition past that line end (CR LF, or a lone CR or LF: files written
// by other tools end their lines with LF). False, with line empty, when
// readPosition is at the end of the text.
bool ReadNextFontsDirLine(FontsDatabase& db, std::string& line);

// The first fields (quotes kept) of the FONTS.DIR lines after the count
// line, at most fontCount of them, in file order. Comment lines and blank
// lines give none and are not counted. Reads from the start each time
// (readPosition ends where the reading stopped).
std::vector<std::string> FontFileNames(FontsDatabase& db);

// The XLFD of the first FONTS.DIR line whose first field equals fileName
// (with case), without the blanks around it, and enclosed in double quotes
// when it holds a blank and is not quoted yet: the form shown, stored in
// alias lines and searched for. Empty when no line has that file name.
std::string LogicalNameOfFile(const FontsDatabase& db, const std::string& fileName);

// The alias the keyword makes of a font file: fileName without its last
// four characters (".fon"); empty for a shorter name.
std::string FileNameAlias(const std::string& fileName);

// The alias names that lead to the font of xlfd (quoted form): the first
// field of every non-comment line that holds xlfd as a word, each followed
// through the lines that hold it in turn, so that an alias of an alias is
// listed whichever of the two lines comes first. Each name once, without
// regard to case (the first spelling met is kept), in the order found.
std::vector<std::string> AliasesOfFont(const FontsDatabase& db, const std::string& xlfd);

// The whole words of an alias text (its runs of non-blanks, up to its first
// NUL byte, where FindWholeWord's reading ends) and where each starts, so
// that FindWholeWord's answers cost what the word's own occurrences cost,
// not a pass over the text. The text must outlive the index; it may grow
// at its end, after which Extend takes in what was added.
class AliasWordIndex {
 public:
  explicit AliasWordIndex(const std::string& text);
  // FindWholeWord(text.c_str(), word, start).
  int Find(const std::string& word, int start) const;
  // Indexes the bytes appended to the text since the last reading.
  void Extend();
  // The length FindWholeWord reads of the text.
  int length() const { return length_; }

 private:
  const std::string& text_;
  std::unordered_map<std::string, std::vector<int>> words_;
  int length_ = 0;
  bool ended_ = false;  // a NUL was met: nothing after it is read
};

// LogicalNameOfFile and AliasesOfFont for one state of a database's texts,
// for a caller that asks them of every font: the texts are indexed once, so
// that each answer costs what the font's own lines cost, not a pass over
// the texts. Answers are those of the two functions; the lookup must not
// outlive db, and db's texts must not change while it is used.
class FontsDatabaseLookup {
 public:
  explicit FontsDatabaseLookup(const FontsDatabase& db);
  std::string LogicalNameOfFile(const std::string& fileName) const;
  std::vector<std::string> AliasesOfFont(const std::string& xlfd) const;

 private:
  const FontsDatabase& db_;
  // The rest of the first FONTS.DIR line of each first field.
  std::unordered_map<std::string, std::string> logicalNames_;
  AliasWordIndex words_;
};

// The name as the alias dialog stores what was typed: blanks removed at
// both ends; a name holding a blank is enclosed in double quotes (the ones
// already there at either end are kept), one without a blank loses one
// double quote at its start and one at its end.
std::string NormalizeAliasName(const std::string& typed);

// Whether name may not be given to a new alias of the font in fileName: it
// occurs as a word anywhere in aliasText (comments and targets included),
// or it is FileNameAlias(fileName) (compared with case: the other letter
// case is allowed). An empty name is not taken.
bool IsNameTaken(const FontsDatabase& db, const std::string& name, const std::string& fileName);

// The whole check of the alias dialog's OK for a name already normalized,
// for a font in fileName whose quoted XLFD is target: kEmptyName (nothing
// but quotes and blanks), then kNameTaken, then the field problems of name
// (at most 255 bytes: the dialogs pass names through 256-byte fields) and
// kSameAsTarget; kDone when the name may be used. The dialog's own rule
// that an unchanged name changes nothing comes before this.
AliasResult CheckAliasName(const FontsDatabase& db, const std::string& name,
                           const std::string& fileName, const std::string& target);

// Appends the line "name TAB xlfd", after a CR LF when the text does not end
// with a line break, and sets modified. name and xlfd are stored forms
// (normalized name, quoted XLFD). Refuses, with the text unchanged, a name
// or target with a field problem and an alias of itself; kOutOfMemory when
// the text cannot grow. Whether the name is taken is the caller's check.
AliasResult AddAlias(FontsDatabase& db, const std::string& name, const std::string& xlfd);

// CheckAliasName and AddAlias for many additions to one database (an
// import): the alias text's words are indexed once and kept current as
// lines are added, so that each addition costs what its own line costs.
// Answers and edits are those of the two functions. db must outlive it,
// and its alias text change only through Add while it is used.
class AliasAdditions {
 public:
  explicit AliasAdditions(FontsDatabase& db) : db_(db), words_(db.aliasText) {}
  AliasResult Check(const std::string& name, const std::string& fileName,
                    const std::string& target) const;
  AliasResult Add(const std::string& name, const std::string& xlfd);

 private:
  FontsDatabase& db_;
  AliasWordIndex words_;
};

// Renames the alias oldName: in the first non-comment line whose first
// field is oldName and that has a target, that field becomes newName; the bytes after it move and
// are kept, every other line is untouched. Lines that use oldName as their
// target still name it (the X server then ignores them). Sets modified.
// kNotFound when no such line exists; the field problems of newName and
// kSameAsTarget when it equals that line's target; kOutOfMemory. On every
// result but kDone the text is as it was.
AliasResult RenameAlias(FontsDatabase& db, const std::string& oldName, const std::string& newName);

// Removes the first non-comment line whose first field is name and that
// has a target (never the keyword line), with the line break that ends it; a last line without one goes with the line
// break in front of it, except after the keyword line, which the X server
// takes only with its line end. Blank lines and lines after it stay. Sets
// modified. kNotFound (text unchanged) when no such line exists;
// kOutOfMemory.
AliasResult DeleteAlias(FontsDatabase& db, const std::string& name);

// Replaces directory's alias file by the keyword line "FILE_NAMES_ALIASES"
// CR LF (only when keywordPresent is false) followed by aliasText, through
// a temporary file in the same directory renamed over the old one, whose
// permissions it keeps; a new file is named "fonts.ali". A symbolic link is
// followed, not replaced. kSaveFailed, with the old file whole, when that
// fails, when the existing file is read-only, or when it could not be read
// at Load (aliasUnreadable).
AliasResult WriteAliasFile(const FontsDatabase& db, const std::string& directory);

// Every read-modify-write of a directory's alias file holds the directory
// lock that FONTS.DIR's updates take (fontdb::FontsDirLock), from the read
// that the edit starts from to the rename of the new file, so that two
// writers never both start from one text and the later rename drop the
// other's edits. The lock is no reentrant one: a holder must not call a
// FONTS.DIR update, which takes it again, nor wait for the user.

// One edit the fonts database dialog made, kept so that it can be made
// again on the alias file as it is when the dialog saves.
struct AliasEdit {
  enum class Kind { kAdd, kRename, kDelete };
  Kind kind = Kind::kAdd;
  std::string name;      // the alias added, renamed or deleted (stored form)
  std::string newName;   // kRename: the name it gets
  std::string fileName;  // kAdd, kRename: the font file, for the file-name alias rule
  std::string target;    // kAdd, kRename: the quoted XLFD of that font
};

// Makes edit on db with the checks the alias dialog made when the user
// made it: for kAdd and kRename CheckAliasName of the (new) name, then
// AddAlias or RenameAlias; for kDelete DeleteAlias, an alias no line
// defines any more counting as deleted. kDone, or the refusal with db's
// text as it was.
AliasResult ApplyAliasEdit(FontsDatabase& db, const AliasEdit& edit);

// Saves edits into directory's alias file under the directory lock: reads
// the file as it is now, makes the edits on it in order and writes it with
// WriteAliasFile (the keyword line put in front where the file lacks it).
// A file nobody else changed gets exactly the text the edits gave the
// dialog; one that another writer changed keeps that writer's lines too.
//
// Returns kDone when written; kSaveFailed, with the file as it was, when
// it cannot be read whole or written; kOutOfMemory; otherwise the refusal
// of the first edit that the file as it is now no longer takes (kNameTaken:
// another writer gave the name to an alias meanwhile; kNotFound: the alias
// to rename is gone), with *refused set to that edit and nothing written.
AliasResult SaveAliasEdits(const std::string& directory, const std::vector<AliasEdit>& edits,
                           AliasEdit* refused);
