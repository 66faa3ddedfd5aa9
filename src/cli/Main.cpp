// SPDX-License-Identifier: MIT
// glyphdesk-cli: the font manager's operations for scripts and headless
// machines.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "cli/Commands.h"
#include "cli/Options.h"
#include "platform/posix/DirectoryLock.h"
#include "res/StringTable.h"
#include "res/Version.h"

namespace {

const char kUsage[] =
    "Usage: glyphdesk-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "A command's options may stand anywhere among its arguments; after \"--\"\n"
    "every argument is a name, also one that begins with '-'. ROW and CODE are\n"
    "decimal (\"010\" is ten) or hexadecimal after 0x.\n"
    "\n"
    "Commands:\n"
    "  convert [--replace] [--aliases] [--sizes N,N...] [--resolution 75|100]\n"
    "          [--jobs N] DEST SRC...\n"
    "                                   convert BDF/PCF fonts (also .Z or .gz compressed),\n"
    "                                   Windows raster fonts (.fon, .fnt; a .FON\n"
    "                                   file per face), console fonts (.psf, .psf.gz),\n"
    "                                   OpenType bitmap fonts (.otb; a .FON file per\n"
    "                                   strike) and outline fonts (.ttf, .otf, .pfb,\n"
    "                                   .pfa; a .FON file per size of --sizes, by\n"
    "                                   default 12,14,16) into .FON files in DEST and\n"
    "                                   record them in DEST/fonts.dir (built first\n"
    "                                   when missing); --resolution names them for\n"
    "                                   75 (default) or 100 dpi;\n"
    "                                   an existing .FON file is kept unless --replace;\n"
    "                                   --aliases then imports each source directory's\n"
    "                                   fonts.alias into DEST/fonts.ali; the fonts are\n"
    "                                   read and built by N worker processes (default:\n"
    "                                   one per processor, at most 8)\n"
    "  delete DEST NAME...              delete .FON files of DEST with their\n"
    "                                   fonts.dir lines, from the last name to the first\n"
    "  build DEST                       rebuild DEST/fonts.dir from DEST's .FON files\n"
    "  info FILE.fon                    show the XLFD, the code range, the properties\n"
    "                                   and the raster font header of every row\n"
    "  export FILE.fon [OUT.bdf]        write the X font a converted .FON file holds\n"
    "                                   as BDF, to OUT.bdf or the standard output;\n"
    "                                   of a Windows raster font (.fon, .fnt), one BDF\n"
    "                                   per face, into the directory OUT (by default\n"
    "                                   the current one) when it holds several\n"
    "  show FILE [ROW] [--code CODE] [--size PIXELS]\n"
    "                                   draw one row of a converted .FON file or of a\n"
    "                                   source font (its first row by default) as a grid\n"
    "                                   of text pixels, glyphs placed by their metrics;\n"
    "                                   with --code one glyph and its metrics; --size\n"
    "                                   the size of an outline font or the strike\n"
    "                                   nearest it\n"
    "  aliases DIR list                 list every font of DIR with its XLFD, its file-name\n"
    "                                   alias and the aliases of DIR/fonts.ali\n"
    "  aliases DIR add ALIAS FILE.fon   add ALIAS for the font of FILE.fon\n"
    "  aliases DIR rename OLD NEW       rename the alias OLD to NEW\n"
    "  aliases DIR delete ALIAS         delete the alias ALIAS\n"
    "  aliases DIR import FILE          add the aliases of the alias file FILE whose\n"
    "                                   targets name fonts of DIR, or are patterns\n"
    "                                   that fonts of DIR match\n"
    "  list DIR [PATTERN]               list the font names of DIR/fonts.dir and its\n"
    "                                   alias files that match PATTERN, as the X server\n"
    "                                   would ('*' any run, '?' one character; all by\n"
    "                                   default); exit status 1 when none matches\n"
    "  check DIR                        say what in DIR/fonts.dir and its alias files\n"
    "                                   the X server would refuse or ignore; exit status 1\n"
    "                                   when it would refuse the whole directory\n"
    "\n"
    "  help                             show this text\n"
    "\n"
    "Options:\n"
    "  -h, --help                       show this text (also after a command)\n"
    "  --version                        show the program's version\n"
    "\n"
    "Exit status: 0 done, 1 the operation failed (the message says why),\n"
    "2 wrong usage.\n";

int RunCommand(const std::string& command, const Arguments& args);

// The options each command takes; every other argument is an operand.
const std::vector<OptionSpec>* CommandOptions(const std::string& command) {
  static const std::vector<OptionSpec> kNone;
  static const std::vector<OptionSpec> kConvert = {
      {"--replace"}, {"--aliases"}, {"--sizes", true}, {"--resolution", true}, {"--jobs", true}};
  static const std::vector<OptionSpec> kShow = {{"--code", true}, {"--size", true}};
  static const char* const kPlain[] = {"delete", "build", "info", "export",
                                       "aliases", "check", "list"};
  if (command == "convert") return &kConvert;
  if (command == "show") return &kShow;
  for (const char* plain : kPlain)
    if (command == plain) return &kNone;
  return nullptr;
}

// Said as a wait for another writer of a directory begins, so that a
// command that seems to hang says why.
void TellLockWait(const std::string& directory, const std::string& holder) {
  Complain(FormatString(ids::kWaitingForLock, directory.c_str(), holder.c_str(),
                        platform::DirectoryLock::kLockWaitSeconds));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    fputs(kUsage, stdout);
    return kExitOk;
  }
  if (command == "--version") {
    printf("glyphdesk-cli %s\n", res::kProgramVersion);
    return kExitOk;
  }
  const Arguments args(argv + 2, argv + argc);
  if (CommandOptions(command) && AsksForHelp(args)) {
    fputs(kUsage, stdout);
    return kExitOk;
  }
  platform::SetLockWaitNotice(TellLockWait);
  // Whatever a command throws (memory run out, say) ends it with a
  // message and status 1, never with an abort.
  try {
    return RunCommand(command, args);
  } catch (const std::bad_alloc&) {
    Complain(StringText(ids::kOutOfMemory));
  } catch (const std::exception& e) {
    Complain(FormatString(ids::kCommandStopped, e.what()));
  }
  return kExitFailed;
}

namespace {

int RunCommand(const std::string& command, const Arguments& args) {
  const std::vector<OptionSpec>* options = CommandOptions(command);
  if (!options) {
    fprintf(stderr, "glyphdesk-cli: unknown command '%s'\n\n%s", Printable(command).c_str(),
            kUsage);
    return kExitUsage;
  }
  ParsedArguments parsed;
  std::string error;
  if (!ParseArguments(args, *options, parsed, error)) {
    Complain("glyphdesk-cli " + command + ": " + Printable(error) +
             " (glyphdesk-cli --help lists the options)");
    return kExitUsage;
  }
  const Arguments& operands = parsed.operands;
  if (command == "convert") return RunConvert(parsed);
  if (command == "delete") return RunDelete(operands);
  if (command == "build") return RunBuild(operands);
  if (command == "info") return RunInfo(operands);
  if (command == "export") return RunExport(operands);
  if (command == "show") return RunShow(parsed);
  if (command == "aliases") return RunAliases(operands);
  if (command == "check") return RunCheck(operands);
  return RunList(operands);
}

}  // namespace
