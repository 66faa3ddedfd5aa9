// SPDX-License-Identifier: MIT
// Carrying aliases over from another directory's alias file (a fonts.alias
// of a source directory, or another fonts.ali) into a font directory's
// fonts.ali, for the fonts the directory holds.
//
// The file is read as the X server reads an alias file. An alias is carried
// over when its target names one of the given fonts, or is a pattern that
// at least one of them matches under the server's rules, or names another
// alias of the same file that is carried over (the server opens an alias's
// target as it opens any name); its name and its target are written as the
// file has them, each alias after the one its target names. Each goes through the alias
// dialog's rules for a new name (CheckAliasName, which the tests hold to
// everything the server would refuse), and a name the directory already has as
// a font or an alias of its alias file, without regard to letter case, is
// taken. A file-name alias of FILE_NAMES_ALIASES takes no name: the server
// lets an alias file's definition of that name stand over it.
//
// ImportAliasFile reads the file and writes the alias file; nothing here
// shows a message.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "alias/FontsDatabase.h"
#include "operations/DirectoryCheck.h"

// Whether the X server would take name, an alias to be added or the new name
// of the alias except, for a name the directory has already: an alias of its
// alias file or a font's file-name alias (the file name without ".fon"),
// compared as the server compares names, without their double quotes and
// without regard to letter case. The alias dialog's own rule
// (CheckAliasName) takes only the same letters; an alias defined twice for
// the server, or over a font's file name, would leave one of the two names
// leading to another font than the user meant.
bool ServerTakesName(const FontsDatabase& db, const std::string& name,
                     const std::string& except = std::string());

// One alias as the alias file would get it.
struct ImportedAlias {
  std::string name;    // stored form: enclosed in double quotes when it holds a blank
  std::string target;  // stored form of the target as the file gives it
  int line = 0;        // the line of the file that defines it
};

// An alias of the file that leads to a font but is not carried over.
struct SkippedAlias {
  ImportedAlias alias;
  std::string reason;  // plain words that follow the name in a sentence ("is taken ..."),
                       // names in them as PrintableName writes them
};

// What an import would do.
struct AliasImportPlan {
  // In file order, but that an alias whose target is another alias comes
  // after that alias: the fonts' own aliases, then those naming them, ...
  std::vector<ImportedAlias> additions;
  std::vector<SkippedAlias> skipped;     // in file order
  int alreadyThere = 0;                  // defined with the same target already (letter case aside)
  int forOtherFonts = 0;                 // whose target leads to none of the fonts
  // The refusal that stopped the reading of the file, as the server would
  // stop there: the aliases after it are not considered. Empty when the
  // file was read to its end.
  std::vector<DirectoryProblem> fileProblems;
};

// The XLFD of every font of db's FONTS.DIR (without the quotes of the
// quoted form), in file order.
std::vector<std::string> FontsOfDatabase(const FontsDatabase& db);

// The XLFDs of the fonts in files (FONTS.DIR file names), in that order;
// a file without an entry gives none.
std::vector<std::string> FontsOfFiles(const FontsDatabase& db, const std::vector<std::string>& files);

// The import of aliasText (the text of the alias file file) into db, for
// the aliases whose targets lead to fonts (XLFDs as FONTS.DIR has them, as
// FontsOfDatabase gives them). Only the later of two definitions of one
// name in the file is considered; the earlier is skipped. db is not
// changed; AddImportedAliases makes the additions.
AliasImportPlan PlanAliasImport(const FontsDatabase& db, const std::string& aliasText,
                                const std::string& file, const std::vector<std::string>& fonts);

// Adds additions to db's alias text, in order, with AddAlias. kDone, or the
// first failure with db as it was (nothing added).
AliasResult AddImportedAliases(FontsDatabase& db, const std::vector<ImportedAlias>& additions);

// How an import of an alias file ended.
enum class AliasImportResult {
  kImported,           // the additions are in the directory's alias file
  kNothingToAdd,       // no alias of the file is to be added (the plan says why)
  kUnreadable,         // the alias file to import cannot be read
  kDatabaseUnread,     // the directory's files were not read whole (messages)
  kNoFonts,            // the directory's fonts.dir lists no font
  kDeclined,           // the user said no
  kAliasFileReadOnly,  // the directory's alias file is read-only
  kAddFailed,          // an addition failed (addResult)
  kSaveFailed,         // the directory was locked by another process, or the
                       // alias file could not be written
};

// What an import did.
struct AliasImportRun {
  AliasImportResult result = AliasImportResult::kNothingToAdd;
  AliasImportPlan plan;               // what was planned (and done, when kImported)
  std::vector<AliasMessage> messages; // the directory's files that could not be read whole
  AliasResult addResult = AliasResult::kDone;  // with kAddFailed
  std::string aliasPath;              // the directory's alias file
};

// Asked with the plan before anything is written; false declines.
using AliasImportConfirm = std::function<bool(const AliasImportPlan&)>;

// Imports the aliases of the alias file file into directory's alias file:
// for the fonts of files (FONTS.DIR file names) when given, else for every
// font of the directory. Without confirm the directory's lock is held from
// the reading of its files to the writing of the new alias file. With
// confirm the plan is made first and shown; once confirmed it is made
// again under the lock on the files as they are then, since another writer
// may have changed them while the user was asked.
AliasImportRun ImportAliasFile(const std::string& directory, const std::string& file,
                               const std::vector<std::string>* files = nullptr,
                               const AliasImportConfirm& confirm = nullptr);
