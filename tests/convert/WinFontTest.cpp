// SPDX-License-Identifier: MIT
// Windows raster fonts of other programs as conversion sources: the reader,
// the X font a face becomes, the names of the files made, and FreeType, as
// the independent reader, rendering every code of a converted face as it
// renders the source's. The real fonts are those of fonts-wine.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "convert/FontFileType.h"
#include "convert/WinFontReader.h"
#include "convert/WinFontToX.h"
#include "operations/ConvertFont.h"
#include "operations/FontOperations.h"
#include "support/FreeTypeFace.h"
#include "support/TestFiles.h"

namespace {

using testing_support::Cli;
using testing_support::Contains;
using testing_support::DirectoryNames;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::SimpleBdf;
using testing_support::WriteFile;

constexpr char kWineFonts[] = "/usr/share/wine/fonts/";
constexpr char kXlfd[] = "-Test-Cells-Medium-R-Normal--10-100-75-75-C-80-ISO8859-1";

// ---------------------------------------------------------------- FreeType

using testing_support::FreeType;
using Face = testing_support::FntFace;

// What FreeType draws for one code: the bitmap's pixels inside its width,
// its place and the advance.
struct Rendering {
  int width = 0, rows = 0, left = 0, top = 0;
  long advance = 0;
  std::vector<bool> pixels;

  bool operator==(const Rendering& o) const {
    return width == o.width && rows == o.rows && left == o.left && top == o.top &&
           advance == o.advance && pixels == o.pixels;
  }
};

std::string Describe(const Rendering& r) {
  std::string out = std::to_string(r.width) + "x" + std::to_string(r.rows) + " at " +
                    std::to_string(r.left) + "," + std::to_string(r.top) + " advance " +
                    std::to_string(r.advance / 64) + "\n";
  for (int y = 0; y < r.rows; ++y) {
    for (int x = 0; x < r.width; ++x) out += r.pixels[size_t(y * r.width + x)] ? '#' : '.';
    out += '\n';
  }
  return out;
}

// What FreeType draws for code, monochrome; false when it loads nothing.
bool Render(const Face& face, unsigned code, Rendering& out) {
  if (FT_Load_Char(face.get(), code, FT_LOAD_RENDER | FT_LOAD_MONOCHROME)) return false;
  const FT_GlyphSlot slot = face.get()->glyph;
  const FT_Bitmap& b = slot->bitmap;
  out.width = int(b.width);
  out.rows = int(b.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.advance = slot->advance.x;
  out.pixels.assign(size_t(out.width) * size_t(out.rows), false);
  for (int y = 0; y < out.rows; ++y)
    for (int x = 0; x < out.width; ++x)
      out.pixels[size_t(y * out.width + x)] = (b.buffer[y * b.pitch + x / 8] & (0x80 >> (x % 8))) != 0;
  return b.pixel_mode == FT_PIXEL_MODE_MONO;
}

// Every code of face index of source rendered as by face 0 of converted;
// the failures described in failures (the first few at length).
void ExpectSameRendering(const std::string& source, long index, const std::string& converted,
                         std::string& failures) {
  const std::string label = source + " face " + std::to_string(index) + " as " + converted;
  FreeType ft;
  Face original(ft, source, index), copy(ft, converted, 0);
  if (original.error() || copy.error()) {
    failures += label + ": FreeType cannot open it\n";
    return;
  }
  int wrong = 0;
  for (unsigned code = original.header().first_char; code <= original.header().last_char; ++code) {
    // A cell of width 0 FreeType does not load at all; the converted face
    // must then give nothing either.
    Rendering want, got;
    const bool rendered = Render(original, code, want);
    const bool copied = Render(copy, code, got);
    if (rendered == copied && got == want) continue;
    if (++wrong <= 2)
      failures += label + ", code " + std::to_string(code) + ": FreeType draws\n" +
                  (rendered ? Describe(want) : "nothing\n") + "for the source, but\n" +
                  (copied ? Describe(got) : "nothing\n") + "for the converted face\n";
  }
  if (wrong > 2) failures += label + ": " + std::to_string(wrong) + " codes differ in all\n";
}

// ---------------------------------------------------------------- fixtures

using Bytes = std::vector<uint8_t>;

std::string ToString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A .FON file as another program would write it: one of ours, codes 32 to
// 126 in cells of 8 by 10 pixels and, for the default character, code 31
// of width 0 (a version 0x200 FONT resource), with its "SNF2" resource
// renamed so that nothing marks it as ours.
std::string ForeignFon() {
  ScratchDir source, destination;
  WriteFile(destination / "fonts.dir", "0\n");
  WriteFile(source / "cells.bdf", SimpleBdf(kXlfd, 32, 126));
  std::string name;
  EXPECT_EQ(ConvertFont(destination.path(), source / "cells.bdf", name, kTypeBdf), Successful);
  std::string fon = ReadFile(destination / "cells.fon");
  const size_t at = fon.find("\x04SNF2");
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) fon[at + 1] = 'X';
  return fon;
}

// The one FONT resource of a .FON file's bytes.
Bytes FontResource(const std::string& fon) {
  ScratchDir dir;
  WriteFile(dir / "a.fon", fon);
  std::vector<FonFontResource> fonts;
  EXPECT_EQ(ReadFonFontResources(dir / "a.fon", fonts), Successful);
  EXPECT_EQ(fonts.size(), 1u);
  return fonts.empty() ? Bytes() : fonts[0].bytes;
}

// Where the FONT resource of a file this program wrote starts, and its
// resource table type header.
uint32_t FontResourceAt(const std::string& fon) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(fon.data());
  const uint8_t* table = b + fon::restab::kFileOffset;
  const uint32_t shift = fon::Get(table, fon::restab::kShift);
  return fon::Get(table + fon::restab::FontEntryAt(0), fon::restab::entry::kOffset) << shift;
}

void Put(std::string& bytes, size_t at, fon::Field field, uint32_t value) {
  fon::Put(reinterpret_cast<uint8_t*>(&bytes[at]), field, value);
}

// ---------------------------------------------------------------- reading

TEST(WinFontReaderTest, ReadsEveryFaceOfAForeignModuleAndABareFont) {
  ScratchDir dir;
  const std::string fon = ForeignFon();
  WriteFile(dir / "cells.fon", fon);
  WriteFile(dir / "cells.fnt", ToString(FontResource(fon)));
  for (WindowsFontKind kind : {WindowsFontKind::kFon, WindowsFontKind::kFnt}) {
    WindowsFonts fonts;
    ASSERT_EQ(ReadWindowsFonts(dir / (kind == WindowsFontKind::kFon ? "cells.fon" : "cells.fnt"),
                               kind, fonts),
              Successful);
    ASSERT_EQ(fonts.faces.size(), 1u);
    EXPECT_EQ(fonts.faces[0].form().version, fon::fnt::kVersion2);
    EXPECT_EQ(fonts.faces[0].firstChar(), 31u);  // the writer's extra code for the default
    EXPECT_EQ(fonts.faces[0].lastChar(), 126u);
  }
  EXPECT_TRUE(IsWindowsFontFile(dir / "cells.fon", kTypeFon));
  EXPECT_TRUE(IsWindowsFontFile(dir / "cells.fnt", kTypeFnt));
  EXPECT_FALSE(IsConvertedFonFile(dir / "cells.fon"));
  // Its name, as the source list shows it: the one its face converts to.
  std::string fromFon, fromFnt;
  EXPECT_TRUE(ReadWindowsFontName(dir / "cells.fon", kTypeFon, fromFon));
  EXPECT_TRUE(ReadWindowsFontName(dir / "cells.fnt", kTypeFnt, fromFnt));
  EXPECT_EQ(fromFon.rfind("-windows-", 0), 0u) << fromFon;
  EXPECT_EQ(fromFnt, fromFon);
}

// A .FON file of this program is none of these sources; it keeps its own
// handling.
TEST(WinFontReaderTest, OurOwnFilesAreNoWindowsSources) {
  ScratchDir source, destination;
  WriteFile(destination / "fonts.dir", "0\n");
  WriteFile(source / "ours.bdf", SimpleBdf(kXlfd, 32, 126));
  std::string name;
  ASSERT_EQ(ConvertFont(destination.path(), source / "ours.bdf", name, kTypeBdf), Successful);
  EXPECT_TRUE(IsConvertedFonFile(destination / "ours.fon"));
  EXPECT_FALSE(IsWindowsFontFile(destination / "ours.fon", kTypeFon));
  std::string xlfd = "stale";
  EXPECT_FALSE(ReadWindowsFontName(destination / "ours.fon", kTypeFon, xlfd));
  EXPECT_EQ(xlfd, "");
  // Converting it fails as before, read as PCF, and makes nothing.
  ScratchDir again;
  WriteFile(again / "fonts.dir", "0\n");
  const ConvertedSource done = ConvertSourceFile(again.path(), destination / "ours.fon", kTypeFon,
                                                 [](const std::string&) { return true; });
  EXPECT_EQ(done.result, SourceOutcome::kFailed);
  EXPECT_EQ(DirectoryNames(again.path()), std::vector<std::string>{"fonts.dir"});
}

struct DamageCase {
  const char* what;
  WindowsFontKind kind;
  std::function<void(std::string&)> damage;  // of the foreign .FON, or of its resource
};

TEST(WinFontReaderTest, MalformedFilesAreBadFontFormat) {
  using namespace fon::fnt;
  const std::string fon = ForeignFon();
  const uint32_t font = FontResourceAt(fon);
  const DamageCase cases[] = {
      {"empty .fon", WindowsFontKind::kFon, [](std::string& b) { b.clear(); }},
      {"MZ alone", WindowsFontKind::kFon, [](std::string& b) { b.resize(2); }},
      {"no NE header", WindowsFontKind::kFon, [](std::string& b) { b[fon::ne::kFileOffset] = 'X'; }},
      {"no FONT resource", WindowsFontKind::kFon,
       [](std::string& b) {
         Put(b, fon::restab::kFileOffset + fon::restab::FontTypeAt(), fon::restab::type::kType, 0x8009);
       }},
      {"the FONT resource cut short", WindowsFontKind::kFon,
       [&](std::string& b) { b.resize(font + kSize2 + 10); }},
      {"FONT resource of version 0x100", WindowsFontKind::kFon,
       [&](std::string& b) { Put(b, font, kVersion, 0x100); }},
      {"ascent below the cell", WindowsFontKind::kFon,
       [&](std::string& b) { Put(b, font, kAscent, 11); }},
      // A pixel size of 0 is the mark of a scalable font in an XLFD.
      {"a face of no height", WindowsFontKind::kFon,
       [&](std::string& b) {
         Put(b, font, kAscent, 0);
         Put(b, font, kPixHeight, 0);
       }},
      {"empty .fnt", WindowsFontKind::kFnt, [](std::string& b) { b.clear(); }},
      {".fnt cut inside its header", WindowsFontKind::kFnt, [](std::string& b) { b.resize(kSize2 - 1); }},
      {".fnt whose dfSize passes its end", WindowsFontKind::kFnt,
       [](std::string& b) { Put(b, 0, kSize, uint32_t(b.size() + 1)); }},
      {".fnt of version 0x100", WindowsFontKind::kFnt, [](std::string& b) { Put(b, 0, kVersion, 0x100); }},
      {".fnt cell wider than X metrics", WindowsFontKind::kFnt,
       [](std::string& b) { Put(b, kSize2, kEntryWidth, 0x8000); }},
  };
  for (const DamageCase& c : cases) {
    const bool isFon = c.kind == WindowsFontKind::kFon;
    std::string bytes = isFon ? fon : ToString(FontResource(fon));
    c.damage(bytes);
    ScratchDir source, destination;
    WriteFile(destination / "fonts.dir", "0\n");
    const std::string path = source / (isFon ? "bad.fon" : "bad.fnt");
    WriteFile(path, bytes);
    WindowsFonts fonts;
    EXPECT_EQ(ReadWindowsFonts(path, c.kind, fonts), BadFontFormat) << c.what;
    EXPECT_TRUE(fonts.faces.empty()) << c.what;
    EXPECT_FALSE(IsWindowsFontFile(path, isFon ? kTypeFon : kTypeFnt)) << c.what;
    std::string xlfd;
    EXPECT_FALSE(ReadWindowsFontName(path, isFon ? kTypeFon : kTypeFnt, xlfd)) << c.what;
    // The tool says what it says of any font that does not load.
    const auto r = Cli({"convert", destination.path(), path});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_TRUE(Contains(r.output, path + ": not converted: the font reader does not accept its contents"))
        << c.what << r.output;
    EXPECT_EQ(DirectoryNames(destination.path()), std::vector<std::string>{"fonts.dir"}) << c.what;
  }
  WindowsFonts fonts;
  EXPECT_EQ(ReadWindowsFonts("/nonexistent/x.fon", WindowsFontKind::kFon, fonts), BadFontName);
}

// ---------------------------------------------------------------- X font

TEST(WinFontToXTest, CharsetsAndWeights) {
  const std::pair<unsigned, const char*> charsets[] = {
      {0, "microsoft-cp1252"},   {238, "microsoft-cp1250"}, {204, "microsoft-cp1251"},
      {161, "microsoft-cp1253"}, {162, "microsoft-cp1254"}, {177, "microsoft-cp1255"},
      {178, "microsoft-cp1256"}, {186, "microsoft-cp1257"}, {163, "microsoft-cp1258"},
      {222, "microsoft-cp874"},  {255, "ibm-cp437"},        {2, "microsoft-symbol"},
      {128, "microsoft-cp932"},  {136, "microsoft-cp950"},  {1, "microsoft-charset1"},
      {99, "microsoft-charset99"},
  };
  for (const auto& c : charsets) EXPECT_EQ(WindowsCharset(c.first), c.second) << c.first;
  const std::pair<unsigned, const char*> weights[] = {
      {0, "medium"},     {100, "thin"},     {200, "extralight"}, {300, "light"},
      {400, "medium"},   {500, "medium"},   {600, "demibold"},   {700, "bold"},
      {800, "extrabold"}, {900, "black"},
  };
  for (const auto& w : weights) EXPECT_EQ(WindowsWeightName(w.first), w.second) << w.first;
}

// The header of a parsed face, changed field by field for the cases below.
struct FaceFixture {
  Bytes bytes;
  fon::FntFont face;
  explicit FaceFixture(std::function<void(uint8_t*)> change = nullptr)
      : bytes(FontResource(ForeignFon())) {
    if (change) change(bytes.data());
    EXPECT_TRUE(face.Parse(bytes));
  }
};

const ExportedProperty* Find(const ExportedFont& font, const std::string& name) {
  for (const ExportedProperty& p : font.properties)
    if (p.name == name) return &p;
  return nullptr;
}

TEST(WinFontToXTest, EveryGlyphFillsItsCellAndThePropertiesComeFromTheHeader) {
  using namespace fon::fnt;
  FaceFixture f([](uint8_t* h) {
    fon::Put(h, kWeight, 700);
    fon::Put(h, kItalic, 1);
    fon::Put(h, kCharSet, 238);
    fon::Put(h, kPoints, 9);
    fon::Put(h, kHorizRes, 96);
    fon::Put(h, kVertRes, 120);
  });
  const ExportedFont font = WindowsFaceToXFont(f.face);
  ASSERT_EQ(font.glyphs.size(), f.face.count());
  EXPECT_EQ(font.fontAscent, f.face.ascent());
  EXPECT_EQ(font.fontAscent + font.fontDescent, f.face.pixHeight());
  for (const ExportedGlyph& g : font.glyphs) {
    const int width = int(f.face.Width(g.code - f.face.firstChar()));
    EXPECT_EQ(g.metrics.leftSideBearing, 0) << g.code;
    EXPECT_EQ(g.metrics.rightSideBearing, width) << g.code;
    EXPECT_EQ(g.metrics.characterWidth, width) << g.code;
    EXPECT_EQ(g.metrics.ascent, f.face.ascent()) << g.code;
    EXPECT_EQ(g.metrics.ascent + g.metrics.descent, f.face.pixHeight()) << g.code;
    const size_t stride = size_t(fon::Columns(width));
    ASSERT_EQ(g.bits.size(), stride * size_t(f.face.pixHeight())) << g.code;
    for (int y = 0; y < f.face.pixHeight(); ++y)
      for (int x = 0; x < int(stride) * 8; ++x)
        EXPECT_EQ((g.bits[size_t(y) * stride + size_t(x / 8)] & (0x80 >> (x % 8))) != 0,
                  f.face.Ink(int(g.code), x, y))
            << g.code << " at " << x << "," << y;
  }
  EXPECT_TRUE(font.declaresDefault);
  EXPECT_EQ(font.defaultCh, f.face.firstChar() + f.face.defaultIndex());

  const std::pair<const char*, std::string> texts[] = {
      {"FOUNDRY", "windows"},        {"FAMILY_NAME", f.face.faceName()},
      {"WEIGHT_NAME", "bold"},       {"SLANT", "i"},
      {"SETWIDTH_NAME", "normal"},   {"SPACING", "p"},  // the extra code has width 0
      {"CHARSET_REGISTRY", "microsoft"}, {"CHARSET_ENCODING", "cp1250"},
  };
  for (const auto& t : texts) {
    const ExportedProperty* p = Find(font, t.first);
    ASSERT_TRUE(p && p->isString) << t.first;
    EXPECT_EQ(p->text, t.second) << t.first;
  }
  const std::pair<const char*, int> numbers[] = {
      {"PIXEL_SIZE", 10}, {"POINT_SIZE", 90}, {"RESOLUTION_X", 96}, {"RESOLUTION_Y", 120},
      // 95 cells of 8 pixels and the extra code of none: 7.9 pixels.
      {"AVERAGE_WIDTH", 79},
  };
  for (const auto& n : numbers) {
    const ExportedProperty* p = Find(font, n.first);
    ASSERT_TRUE(p && !p->isString) << n.first;
    EXPECT_EQ(p->value, n.second) << n.first;
  }
  const ExportedProperty* name = Find(font, "FONT");
  ASSERT_TRUE(name && name->isString);
  EXPECT_EQ(name->text, "-windows-" + f.face.faceName() +
                            "-bold-i-normal--10-90-96-120-p-79-microsoft-cp1250");
}

TEST(WinFontToXTest, HeaderTextIsMadeFitForTheName) {
  using namespace fon::fnt;
  FaceFixture f([](uint8_t* h) {
    const char copyright[] = "(c) \"Someone\"\tand\x01 co  ";
    memset(h + kCopyright.offset, 0, kCopyright.width);
    memcpy(h + kCopyright.offset, copyright, sizeof copyright - 1);
    fon::Put(h, kWeight, 0);
    fon::Put(h, kCharSet, 77);
    fon::Put(h, kPoints, 0);
    fon::Put(h, kHorizRes, 0);
    fon::Put(h, kVertRes, 0);
  });
  // A face name with the characters an XLFD field may not hold, and a C1
  // byte (a letter of some Windows code pages, a control character in the
  // XLFD's Latin-1).
  Bytes named = f.bytes;
  const uint32_t faceAt = fon::Get(named.data(), kFace);
  const std::string odd = "A-B*C\x9b";
  ASSERT_GE(f.face.faceName().size(), odd.size());
  memcpy(&named[faceAt], odd.c_str(), odd.size() + 1);
  fon::FntFont face;
  ASSERT_TRUE(face.Parse(named));
  const ExportedFont font = WindowsFaceToXFont(face);
  EXPECT_EQ(Find(font, "COPYRIGHT")->text, "(c) \"Someone\" and  co");
  EXPECT_EQ(Find(font, "FAMILY_NAME")->text, "A B C");
  // No points: from 10 pixels at 96 dots per inch; no resolution: 96.
  EXPECT_EQ(Find(font, "FONT")->text,
            "-windows-A B C-medium-r-normal--10-75-96-96-p-79-apple-roman");
  std::string bdf;
  EXPECT_EQ(WindowsFaceBdf(face, bdf), Successful);
  EXPECT_TRUE(Contains(bdf, "COPYRIGHT \"(c) \"\"Someone\"\" and  co\"\n")) << bdf;
}

// ---------------------------------------------------------------- names

fon::FntFont FaceOf(const Bytes& bytes) {
  fon::FntFont face;
  EXPECT_TRUE(face.Parse(bytes));
  return face;
}

TEST(WinFontNamesTest, HeightThenWeightAndSlantWhereTheyDiffer) {
  using namespace fon::fnt;
  const Bytes base = FontResource(ForeignFon());
  struct Kind {
    int height;
    unsigned weight;
    bool italic;
  };
  // The faces keep their bytes in this list while the names are made.
  std::vector<Bytes> kept;
  auto faces = [&](std::vector<Kind> kinds) {
    std::vector<fon::FntFont> out;
    kept.clear();
    kept.reserve(kinds.size());
    for (const Kind& k : kinds) {
      kept.push_back(base);
      fon::Put(kept.back().data(), kPixHeight, uint32_t(k.height));
      fon::Put(kept.back().data(), kAscent, uint32_t(std::min(k.height, 8)));
      fon::Put(kept.back().data(), kWeight, k.weight);
      fon::Put(kept.back().data(), kItalic, k.italic);
    }
    for (const Bytes& b : kept) out.push_back(FaceOf(b));
    return out;
  };
  struct Case {
    const char* what;
    std::vector<Kind> kinds;
    std::vector<std::string> names;
  } cases[] = {
      {"one face keeps the plain name", {{13, 700, true}}, {"sserife"}},
      {"three heights", {{13, 400, false}, {16, 400, false}, {20, 400, false}},
       {"sserife-13", "sserife-16", "sserife-20"}},
      {"bold beside regular", {{13, 400, false}, {13, 700, false}, {16, 700, false}},
       {"sserife-13", "sserife-13b", "sserife-16"}},
      {"italic beside upright", {{13, 400, false}, {13, 400, true}}, {"sserife-13", "sserife-13i"}},
      {"bold italic among them",
       {{13, 400, false}, {13, 700, true}, {13, 400, true}, {13, 700, false}},
       {"sserife-13", "sserife-13bi", "sserife-13i", "sserife-13b"}},
      {"alike but for their character set", {{16, 700, false}, {16, 700, false}, {13, 400, false}},
       {"sserife-16-1", "sserife-16-2", "sserife-13"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsFaceStems("sserife", faces(c.kinds)), c.names) << c.what;
}

// ---------------------------------------------------------------- conversion

// A bare version 0x200 font and a foreign module both convert, through the
// tool, into a .FON file that FreeType renders code for code as the source,
// and whose X font is the face's.
TEST(WinFontConvertTest, VersionTwoSourcesRenderAsTheirSource) {
  ScratchDir source, destination;
  const std::string fon = ForeignFon();
  WriteFile(source / "Cells Font.fon", fon);
  WriteFile(source / "bare.FNT", ToString(FontResource(fon)));
  const auto r = Cli({"convert", destination.path(), source / "Cells Font.fon", source / "bare.FNT"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(DirectoryNames(destination.path()),
            (std::vector<std::string>{"Cells_Font.fon", "bare.fon", "fonts.dir"}));
  std::string failures;
  ExpectSameRendering(source / "Cells Font.fon", 0, destination / "Cells_Font.fon", failures);
  ExpectSameRendering(source / "bare.FNT", 0, destination / "bare.fon", failures);
  EXPECT_EQ(failures, "");
  const std::string index = ReadFile(destination / "fonts.dir");
  EXPECT_TRUE(Contains(index, "cells_font.fon\t-windows-")) << index;
  EXPECT_TRUE(Contains(index, "bare.fon\t-windows-")) << index;
}

// Exactly as for a BDF source: the face's BDF text, converted as a BDF
// file of the output's name, gives the same bytes.
TEST(WinFontConvertTest, SameBytesAsTheFacesBdfText) {
  ScratchDir source, destination, viaBdf;
  WriteFile(source / "cells.fon", ForeignFon());
  const auto r = Cli({"convert", destination.path(), source / "cells.fon"});
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<WindowsFaceSource> faces;
  ASSERT_EQ(ReadWindowsFaceSources(source / "cells.fon", kTypeFon, faces), Successful);
  ASSERT_EQ(faces.size(), 1u);
  WriteFile(source / "cells.bdf", faces[0].bdf);
  WriteFile(viaBdf / "fonts.dir", "0\n");
  std::string name;
  ASSERT_EQ(ConvertFont(viaBdf.path(), source / "cells.bdf", name, kTypeBdf), Successful);
  EXPECT_EQ(ReadFile(destination / "cells.fon"), ReadFile(viaBdf / "cells.fon"));
  // The export of a foreign file is that text.
  const auto exported = Cli({"export", source / "cells.fon"}, false);
  ASSERT_EQ(exported.status, 0);
  EXPECT_EQ(exported.output, faces[0].bdf);
}

// Faces whose output exists are asked about one by one; those kept are
// listed, the others converted.
TEST(WinFontConvertTest, EachFaceIsAskedAboutOnItsOwn) {
  const std::string file = std::string(kWineFonts) + "sserife.fon";
  if (!Exists(file)) GTEST_SKIP() << file << " missing: install fonts-wine to run this test";
  ScratchDir destination;
  WriteFile(destination / "fonts.dir", "0\n");
  WriteFile(destination / "sserife-16.fon", "old");
  std::vector<std::string> asked;
  const ConvertedSource done = ConvertSourceFile(destination.path(), file, kTypeFon,
                                                 [&](const std::string& output) {
                                                   asked.push_back(output);
                                                   return false;
                                                 });
  EXPECT_EQ(done.result, SourceOutcome::kDone);
  EXPECT_EQ(asked, std::vector<std::string>{destination / "sserife-16.fon"});
  EXPECT_EQ(done.keptOutputs, asked);
  EXPECT_EQ(done.resultNames, (std::vector<std::string>{"sserife-13.fon", "sserife-20.fon"}));
  EXPECT_EQ(ReadFile(destination / "sserife-16.fon"), "old");
}

// A face in place whose line fonts.dir lacks (a run stopped between the
// two) gets it back when the conversion runs again, the face kept.
TEST(WinFontConvertTest, ARerunListsAFaceInPlaceWithoutItsLine) {
  ScratchDir source, destination;
  WriteFile(source / "cells.fon", ForeignFon());
  ASSERT_EQ(Cli({"convert", destination.path(), source / "cells.fon"}).status, 0);
  const std::string listed = ReadFile(destination / "fonts.dir");
  ASSERT_TRUE(Contains(listed, "cells.fon\t")) << listed;
  WriteFile(destination / "fonts.dir", "0     \r\n");
  const auto r = Cli({"convert", destination.path(), source / "cells.fon"});
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), listed) << r.output;
}

// A module of more faces than any real font holds is refused whole, with a
// message that says so: each face would become a file.
TEST(WinFontConvertTest, AFileOfMoreFacesThanAnyRealFontIsRefused) {
  ScratchDir source, converted, destination;
  std::vector<testing_support::BdfGlyph> glyphs;
  // One glyph in each of kMaxWindowsFaces + 1 rows: a FONT resource each.
  for (int row = 1; row <= int(kMaxWindowsFaces) + 1; ++row)
    glyphs.push_back({row * 256 + 0x41, 8, 8, 10, 0, -2, std::vector<std::string>(10, "FF")});
  WriteFile(source / "rows.bdf",
            testing_support::MakeBdf("-test-rows-medium-r-normal--10-100-75-75-c-80-iso10646-1", glyphs));
  ASSERT_EQ(Cli({"convert", converted.path(), source / "rows.bdf"}).status, 0);
  std::string fon = ReadFile(converted / "rows.fon");
  const size_t at = fon.find("\x04SNF2");
  ASSERT_NE(at, std::string::npos);
  fon[at + 1] = 'X';  // nothing marks it as ours now
  WriteFile(source / "many.fon", fon);
  const auto r = Cli({"convert", destination.path(), source / "many.fon"});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(Contains(r.output, source / "many.fon") &&
              Contains(r.output, "more faces or glyph cells than any real font"))
      << r.output;
  EXPECT_EQ(DirectoryNames(destination.path()), std::vector<std::string>{"fonts.dir"});
}

// The bytes of glyph cells a file's faces add up to, each code counted with
// its cell, as the reader's budget counts them.
uint64_t CellBytes(const WindowsFonts& fonts) {
  uint64_t total = 0;
  for (const fon::FntFont& face : fonts.faces)
    for (unsigned code = face.firstChar(); code <= face.lastChar(); ++code)
      total += uint64_t(face.CellColumns(code)) * uint64_t(face.pixHeight());
  return total;
}

// A module of faces faces that all are one FONT resource: every entry of
// the resource table points at the first face, whose codes 0x20 to 0xFF
// all share its default character's cell of 512 by 256 pixels. One cell of
// 16 KB in the resource; 224 of them in each face a conversion would make.
// (The other rows' resources stay in the file, unused.)
std::string SharedCellModule(int faces) {
  ScratchDir source, converted;
  const std::vector<std::string> ink(256, std::string(128, 'A'));
  std::vector<testing_support::BdfGlyph> glyphs = {{0x20, 512, 512, 256, 0, -6, ink},
                                                   {0xFF, 8, 8, 10, 0, -2, std::vector<std::string>(10, "FF")}};
  // A glyph in each further row: a FONT resource each.
  for (int row = 1; row < faces; ++row)
    glyphs.push_back({row * 256 + 0x41, 8, 8, 10, 0, -2, std::vector<std::string>(10, "FF")});
  WriteFile(source / "shared.bdf",
            testing_support::MakeBdf("-test-shared-medium-r-normal--256-1920-75-75-p-512-iso10646-1", glyphs,
                                     {"DEFAULT_CHAR 32"}, 250, 6));
  EXPECT_EQ(Cli({"convert", converted.path(), source / "shared.bdf"}).status, 0);
  std::string fon = ReadFile(converted / "shared.fon");
  const size_t mark = fon.find("\x04SNF2");
  EXPECT_NE(mark, std::string::npos);
  if (mark == std::string::npos) return fon;
  fon[mark + 1] = 'X';  // nothing marks it as ours now
  const size_t table = fon::restab::kFileOffset;
  const size_t first = table + fon::restab::FontEntryAt(0);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(fon.data());
  for (int i = 1; i < faces; ++i) {
    const size_t entry = table + fon::restab::FontEntryAt(uint32_t(i));
    Put(fon, entry, fon::restab::entry::kOffset, fon::Get(bytes + first, fon::restab::entry::kOffset));
    Put(fon, entry, fon::restab::entry::kLength, fon::Get(bytes + first, fon::restab::entry::kLength));
  }
  return fon;
}

// Faces that share one cell cost the file nothing and each conversion the
// whole: past the budget of cell bytes the file is refused, with a message
// that names it, as a real font never is (WineFontsTest).
TEST(WinFontConvertTest, FacesSharingOneCellPastTheBudgetAreRefused) {
  ScratchDir source, destination;
  WriteFile(source / "fits.fon", SharedCellModule(4));
  WriteFile(source / "past.fon", SharedCellModule(5));
  EXPECT_LT(ReadFile(source / "past.fon").size(), 200u << 10);
  WindowsFonts fonts;
  ASSERT_EQ(ReadWindowsFonts(source / "fits.fon", WindowsFontKind::kFon, fonts), Successful);
  const uint64_t cells = CellBytes(fonts);
  // Four faces within the budget, a fifth past it.
  EXPECT_LE(cells, kMaxWindowsCellBytes);
  EXPECT_GT(cells / 4 * 5, kMaxWindowsCellBytes);
  EXPECT_EQ(ReadWindowsFonts(source / "past.fon", WindowsFontKind::kFon, fonts), WindowsFontTooLarge);
  EXPECT_TRUE(fonts.faces.empty());
  const auto r = Cli({"convert", destination.path(), source / "past.fon"});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(Contains(r.output, source / "past.fon: a Windows raster font of more faces or glyph "
                                           "cells than any real font"))
      << r.output;
  EXPECT_EQ(DirectoryNames(destination.path()), std::vector<std::string>{"fonts.dir"});
}

// ---------------------------------------------------------------- fonts-wine

std::vector<std::string> WineFonFiles() {
  std::vector<std::string> out;
  for (const std::string& name : DirectoryNames(kWineFonts))
    if (FontFileType(name) == kTypeFon) out.push_back(name);
  return out;
}

class WineFontsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    files_ = new std::vector<std::string>(WineFonFiles());
    destination_ = new ScratchDir;
    if (files_->empty()) return;
    std::vector<std::string> args = {"convert", destination_->path()};
    for (const std::string& name : *files_) args.push_back(kWineFonts + name);
    convert_ = new testing_support::CliResult(Cli(args));
  }
  static void TearDownTestSuite() {
    delete files_;
    delete destination_;
    delete convert_;
    files_ = nullptr;
    destination_ = nullptr;
    convert_ = nullptr;
  }
  void SetUp() override {
    if (files_->empty())
      GTEST_SKIP() << "no .fon files in " << kWineFonts
                   << ": install fonts-wine (apt-get install fonts-wine) to run this test";
    ASSERT_EQ(convert_->status, 0) << convert_->output;
  }

  static std::vector<std::string>* files_;
  static ScratchDir* destination_;
  static testing_support::CliResult* convert_;
};

std::vector<std::string>* WineFontsTest::files_ = nullptr;
ScratchDir* WineFontsTest::destination_ = nullptr;
testing_support::CliResult* WineFontsTest::convert_ = nullptr;

TEST_F(WineFontsTest, EveryFaceRendersAsItsSource) {
  FreeType ft;
  size_t faces = 0;
  std::string failures;
  for (const std::string& name : *files_) {
    const std::string path = kWineFonts + name;
    WindowsFonts fonts;
    ASSERT_EQ(ReadWindowsFonts(path, WindowsFontKind::kFon, fonts), Successful) << name;
    const std::vector<std::string> stems =
        WindowsFaceStems(name.substr(0, name.size() - 4), fonts.faces);
    // FreeType counts the faces itself: it must find as many.
    ASSERT_EQ(Face(ft, path, -1).count(), long(stems.size())) << name;
    for (size_t i = 0; i < stems.size(); ++i) {
      const std::string converted = destination_->path() + ConvertedFileName(stems[i] + ".bdf");
      ExpectSameRendering(path, long(i), converted, failures);
    }
    faces += stems.size();
  }
  EXPECT_EQ(failures, "");
  EXPECT_EQ(faces, 77u) << "fonts-wine holds 77 faces in its .fon files";
  EXPECT_TRUE(Contains(convert_->output, "Converted : " + std::to_string(faces))) << convert_->output;
}

// The budget of a Windows raster font file is far above every real one.
TEST_F(WineFontsTest, EveryFileIsFarBelowTheBudget) {
  for (const std::string& name : *files_) {
    WindowsFonts fonts;
    ASSERT_EQ(ReadWindowsFonts(kWineFonts + name, WindowsFontKind::kFon, fonts), Successful) << name;
    EXPECT_LT(CellBytes(fonts), kMaxWindowsCellBytes / 64) << name;
    EXPECT_LT(fonts.faces.size(), kMaxWindowsFaces / 16) << name;
  }
}

TEST_F(WineFontsTest, TheDestinationIsOneTheServerTakes) {
  const auto check = Cli({"check", destination_->path()});
  EXPECT_EQ(check.status, 0) << check.output;
  const std::string index = ReadFile(destination_->path() + "fonts.dir");
  // Every file made has its line.
  for (const std::string& name : DirectoryNames(destination_->path())) {
    if (name == "fonts.dir") continue;
    EXPECT_TRUE(Contains(index, name + "\t-windows-")) << name;
  }
  EXPECT_TRUE(Contains(index, "sserife-13.fon\t-windows-ms sans serif-medium-r-normal--13-80-96-96-p-"))
      << index;
  EXPECT_TRUE(Contains(index, "vgasys.fon\t-windows-system-bold-r-normal--16-100-96-96-p-")) << index;
  EXPECT_TRUE(Contains(index, "cvgasys-16-1.fon\t-windows-system-bold-r-normal--16-120-96-96-p-"))
      << index;
  EXPECT_TRUE(Contains(index, "-microsoft-cp950\r\n")) << index;
}

}  // namespace
