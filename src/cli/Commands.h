// SPDX-License-Identifier: MIT
// The commands of glyphdesk-cli. Each takes its arguments after the command
// name and returns the process exit status (kExitOk, kExitFailed or
// kExitUsage).
#pragma once

#include <string>
#include <vector>

#include "fontdb/TextScan.h"

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

using Arguments = std::vector<std::string>;
struct ParsedArguments;

// Each command gets its operands, options taken out (cli/Options.h); the
// two with options get them too.
int RunConvert(const ParsedArguments& args);
int RunDelete(const Arguments& args);
int RunBuild(const Arguments& args);
int RunInfo(const Arguments& args);
int RunExport(const Arguments& args);
int RunShow(const ParsedArguments& args);
int RunAliases(const Arguments& args);
int RunCheck(const Arguments& args);
int RunList(const Arguments& args);

// Adds to directory's fonts.ali the aliases of the alias file file whose
// targets lead to fonts of directory (PlanAliasImport), in one save, after
// saying which are left behind and why. kExitOk also when some are left
// behind or none was to be added; kExitFailed when a file cannot be read or
// the alias file cannot be written.
int ImportAliases(const std::string& directory, const std::string& file);

// Prints a message of the string table (already formatted) the way the
// GUI would show it in a message box.
void Say(const std::string& text);
void Complain(const std::string& text);

// Every name a message holds (a file, an argument, a font or alias name
// from a file) goes into it through PrintableName (fontdb/TextScan.h); Say
// and Complain escape what other control characters a message still holds
// but the line breaks and TABs the string table's texts are laid out with.

// Says why the converted font at path could not be read, from the status
// of its reader; false then, true when status is Successful.
bool ReadConvertedOrComplain(const std::string& path, int status);
