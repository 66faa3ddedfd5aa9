// SPDX-License-Identifier: MIT
// The parts of libXfont2 this program uses, declared once.
//
// Debian ships the readers only in the static archive, and without a header
// of their own: the installed headers describe the server interface. The
// record types (FontRec, FontInfoRec, CharInfoRec, xCharInfo, FontPropRec)
// come from the library's <X11/fonts/fontstruct.h>.
#pragma once

extern "C" {
// fontstruct.h names a member "private", which C++ reserves.
#define private private_
#include <X11/fonts/fontstruct.h>
#undef private

// libXfont's buffered file, through which its readers take every byte of a
// font. The library installs no header for it; this is its record, whose
// layout has held since the library's first release. A reader takes the
// next byte from bufp while left is above zero, and calls input for more
// when it is not; input returns the next byte (bufp and left then cover the
// bytes after it) or kBufFileEof. skip moves on by count bytes, kBufFileEof
// when that passes the end; close is called by FontFileClose, which then
// frees the record.
typedef struct _buffile* FontFilePtr;
struct _buffile {
  unsigned char* bufp;
  int left;
  int eof;
  unsigned char buffer[8192];
  int (*input)(FontFilePtr file);
  int (*output)(int c, FontFilePtr file);
  int (*skip)(FontFilePtr file, int count);
  int (*close)(FontFilePtr file, int doClose);
  char* private_;
};
constexpr int kBufFileEof = -1;
// A buffered file over the functions given (output unused for reading);
// private_ is handed back to them. Null when out of memory.
FontFilePtr BufFileCreate(char* privateData, int (*input)(FontFilePtr),
                          int (*output)(int, FontFilePtr), int (*skip)(FontFilePtr, int),
                          int (*close)(FontFilePtr, int));

// Opens a font file for reading; names ending in ".Z" or ".gz" are
// decompressed on the fly. The file is opened with O_NOFOLLOW, so a path
// must have its symbolic links resolved first. Null on failure.
FontFilePtr FontFileOpen(const char* name);
// The same over an open descriptor, read from where it stands, with no
// decompression; FontFileClose closes the descriptor.
FontFilePtr FontFileOpenFd(int fd);
void FontFileClose(FontFilePtr file);

// Read a whole font into a zeroed FontRec (refcnt 1, maxPrivate -1) in the
// bitmap format given. Return Successful or the library's failure status.
// On success pFont->unload_font releases the font and the FontRec itself.
int pcfReadFont(FontPtr pFont, FontFilePtr file, int bit, int byte, int glyph, int scan);
int bdfReadFont(FontPtr pFont, FontFilePtr file, int bit, int byte, int glyph, int scan);

// Latin-1 lower-casing copy of at most length bytes of source, stopping at
// its NUL; dest is always terminated and may be source.
void CopyISOLatin1Lowered(char* dest, const char* source, int length);

Atom __libxfont__MakeAtom(const char* string, unsigned len, int makeit);
const char* __libxfont__NameForAtom(Atom atom);
}

#include <string>

namespace xfont {

// The atom of text, created when new. Atoms live for the whole process.
inline Atom MakeAtom(const std::string& text) {
  return __libxfont__MakeAtom(text.data(), static_cast<unsigned>(text.size()), 1);
}

// The text of an atom; empty for an atom the table does not know.
inline std::string NameForAtom(Atom atom) {
  const char* name = __libxfont__NameForAtom(atom);
  return name ? std::string(name) : std::string();
}

// CopyISOLatin1Lowered over a whole string.
inline std::string Lowered(const std::string& text) {
  std::string out(text.size() + 1, '\0');
  CopyISOLatin1Lowered(&out[0], text.c_str(), static_cast<int>(text.size()));
  out.resize(text.size());
  return out;
}

}  // namespace xfont
