// SPDX-License-Identifier: MIT
// Conversion of one X bitmap font file into a .FON file.
#pragma once

#include <memory>
#include <string>

#include "convert/FonWriter.h"
#include "convert/FontStatus.h"
#include "platform/posix/Files.h"

// Font file types given to ConvertFont.
constexpr int kTypePcf = 1;
constexpr int kTypeBdf = 2;

// The output file name of a source path: its base name (after the last
// '/') without the ".Z" or ".gz" of a compressed one and then without its
// ".pcf" or ".bdf", with every space turned to '_' and every '.' to '~',
// and ".fon". "my font.old.pcf" and "my font.old.pcf.gz" give
// "my_font~old.fon"; a name without those endings is kept whole ("fixed"
// gives "fixed.fon").
std::string ConvertedFileName(const std::string& sourcePath);

// The name FONTS.DIR records for that file (IndexFileName).
std::string FontsDirFileName(const std::string& sourcePath);

// Converts the source sourcePath of font file type type (FontFileType:
// BDF, PCF, their compressed kinds, any other name read as PCF) into a .FON
// file in destinationDirectory and records it in that directory's
// FONTS.DIR, which must exist. A compressed source is decompressed in
// memory. resultName receives the FONTS.DIR file name.
//
// Returns Successful; BadFontFormat when the source cannot be read (missing,
// no regular file, over kMaxFontFileBytes whole or decompressed, a damaged
// compressed stream) or is a PCF font whose structure does not hold; the
// font library's status when it rejects the font; UnusableFontName when its
// FONT or file name cannot go into fonts.dir (nothing is written); BadFontName when the
// output cannot be created; the writer's status (nothing of the new file is
// left behind then, and an existing file of that name is kept); or the
// status of AddFontsDirEntry (the .FON file is then complete).
int ConvertFont(const std::string& destinationDirectory, const std::string& sourcePath,
                std::string& resultName, int type);

// The same from the source's bytes, already read (ReadSourceFont):
// readType is 2 for BDF, anything else for PCF; sourcePath names the output.
int ConvertFontBytes(const std::string& destinationDirectory, const std::string& sourcePath,
                     const std::string& bytes, int readType, std::string& resultName);
// The same into the directory held open as destination (BadFontName when
// it is not open).
int ConvertFontBytes(const platform::Directory& destination, const std::string& sourcePath,
                     const std::string& bytes, int readType, std::string& resultName);

// A font converted, not yet in its place or in the index: its .FON file
// built in memory, then written under a temporary name.
struct PreparedFont {
  FonImage image;  // until written
  size_t imageSize = 0;  // about the bytes of the file
  // Written (here, or in a worker process: SourceInWorker): complete, its
  // bytes on the way to disk.
  std::unique_ptr<platform::PendingFile> file;
  // The destination, held open by the caller for as long as the font is
  // in preparation: the file is made and put in place there.
  const platform::Directory* destination = nullptr;
  std::string directory;   // the destination's path, ending in '/', for messages
  std::string outputPath;  // where the file goes (case resolved when it is put there)
  std::string indexName;   // its name in FONTS.DIR
  std::string xlfd;        // the XLFD it carries, as the font has it
  // Where writing it failed, and the errno: set by WritePreparedFont
  // (writeError alone) and CommitPreparedFont (the .FON file or the index).
  int writeError = 0;
  std::string failedFile;
};

// ConvertFontBytes up to the file: the font loaded, its names checked and
// its .FON file built in memory. Successful, or ConvertFontBytes' status
// (nothing is written then). indexName is set once the font has loaded.
int PrepareFontBytes(const platform::Directory& destination, const std::string& sourcePath,
                     const std::string& bytes, int readType, PreparedFont& prepared);

// Writes a prepared font's image under a temporary name in its directory
// and lets go of the image: Successful; BadFontName when no file can be
// made there, FonWriteError when the write failed (nothing is left behind
// then). Safe on another thread than the one that prepared the font.
int WritePreparedFont(PreparedFont& prepared);

// Puts a prepared font in its place (written first when it is not yet)
// and adds its line to the index: WritePreparedFont's failure; FonWriteError
// when the file could not be put there (an old file of that name stays);
// else AddFontsDirLine's status.
int CommitPreparedFont(PreparedFont& prepared);
