// SPDX-License-Identifier: MIT
// Glyphs of all-zero metrics against a real X server: xfonts-mplus fonts
// with and without a default glyph, put on the test display's font path,
// each code asked of the server (its metrics, XQueryFont's per_char, and
// the advance it draws the code with) and looked up in the view of the
// source and of its .FON file, as show and the Show Font dialog look it up.
// The server's QueryTextExtents is no judge of the advance: it gives a code
// of all-zero metrics the default glyph's width, which is not what it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "viewer/ViewFont.h"

// Xlib last: its macros (None, Bool, Status, True) would clash with C++
// headers included after it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const char kMisc[] = "/usr/share/fonts/X11/misc/";

// The metrics the server gives code (an all-zero record for a code outside
// the font's columns), as a view's metrics.
view_font::Metrics ServerMetrics(const XFontStruct& font, unsigned code) {
  if (code < font.min_char_or_byte2 || code > font.max_char_or_byte2) return {};
  const XCharStruct& m = font.per_char[code - font.min_char_or_byte2];
  return {m.lbearing, m.rbearing, m.width, m.ascent, m.descent};
}

bool operator==(const view_font::Metrics& a, const view_font::Metrics& b) {
  return a.leftBearing == b.leftBearing && a.rightBearing == b.rightBearing && a.width == b.width &&
         a.ascent == b.ascent && a.descent == b.descent;
}

// The advance the server draws code with: XDrawImageString fills the box
// from the origin to the advance, the font's height high, with the
// background (1) and draws the ink in the foreground (0) over it, so the
// columns holding a 1 are the advance.
int DrawnAdvance(Display* display, const XFontStruct& font, unsigned code) {
  const int width = 64, height = font.ascent + font.descent, origin = 8;
  const Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), width, height, 1);
  const GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XSetForeground(display, gc, 0);
  XFillRectangle(display, pixmap, gc, 0, 0, width, height);
  XSetBackground(display, gc, 1);
  XSetFont(display, gc, font.fid);
  const char text = char(code);
  XDrawImageString(display, pixmap, gc, origin, font.ascent, &text, 1);
  XImage* image = XGetImage(display, pixmap, 0, 0, width, height, 1, XYPixmap);
  int advance = 0;
  for (int x = 0; x < width; ++x) {
    bool filled = false;
    for (int y = 0; y < height && !filled; ++y) filled = XGetPixel(image, x, y) != 0;
    advance += filled;
  }
  XDestroyImage(image);
  XFreeGC(display, gc);
  XFreePixmap(display, pixmap);
  return advance;
}

class ZeroMetricsXServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no X display";
    display_name_ = display;
    display_ = XOpenDisplay(nullptr);
    ASSERT_TRUE(display_) << "cannot open " << display_name_;
  }
  void TearDown() override {
    if (on_path_) EXPECT_EQ(Xset({"-fp", FontDirectory()}), 0);
    if (display_) XCloseDisplay(display_);
  }

  int Xset(std::vector<std::string> args) {
    args.insert(args.begin(), {"xset", "-display", display_name_});
    std::string output;
    return RunProgram(args, &output, true);
  }
  std::string FontDirectory() const { return fonts_.path().substr(0, fonts_.path().size() - 1); }

  std::string display_name_;
  Display* display_ = nullptr;
  ScratchDir fonts_, converted_;
  bool on_path_ = false;
};

// Where the server's default character does not exist, a code of all-zero
// metrics and a code the font lacks are the same to it (both nonexistent,
// both drawn as nothing): the view has no glyph at either. Where it exists,
// a code the font lacks draws the default glyph and one of all-zero metrics
// draws with advance 0: the view's glyph has the advance the server draws.
TEST_F(ZeroMetricsXServerTest, TheViewHasAGlyphWhereTheServerHasOne) {
  const struct {
    const char* file;
    bool defaultGlyph;
  } fonts[] = {{"mplus_s10r.pcf.gz", false}, {"mplus_s10b-euro.pcf.gz", false}, {"mplus_h10r.pcf.gz", true}};
  std::string index = std::to_string(sizeof fonts / sizeof fonts[0]) + "\n";
  for (const auto& f : fonts) {
    if (!Exists(kMisc + std::string(f.file)))
      GTEST_SKIP() << "xfonts-mplus is not installed (scripts/packages.sh installs it)";
    WriteFile(fonts_ / f.file, ReadFile(kMisc + std::string(f.file)));
    index += std::string(f.file) + " zero-metrics-" + f.file + "\n";
    std::string output;
    ASSERT_EQ(RunProgram({GLYPHDESK_CLI_PATH, "convert", converted_.path(), fonts_ / f.file}, &output, true), 0)
        << output;
  }
  WriteFile(fonts_ / "fonts.dir", index);
  ASSERT_EQ(Xset({"+fp", FontDirectory()}), 0) << "the server does not take " << FontDirectory();
  on_path_ = true;

  for (const auto& f : fonts) {
    XFontStruct* server = XLoadQueryFont(display_, (std::string("zero-metrics-") + f.file).c_str());
    ASSERT_TRUE(server && server->per_char) << f.file << ": the server does not open it";
    EXPECT_EQ(!(ServerMetrics(*server, server->default_char) == view_font::Metrics{}), f.defaultGlyph)
        << f.file << ": default character " << server->default_char;
    const std::string base = std::string(f.file).substr(0, std::string(f.file).size() - 7);
    view_font::ViewFont source, fon;
    ASSERT_EQ(view_font::LoadAnyFont(fonts_ / f.file, source), SourceOutcome::kDone) << f.file;
    ASSERT_EQ(view_font::LoadAnyFont(converted_ / (base + ".fon"), fon), SourceOutcome::kDone)
        << f.file;
    int zeroCodes = 0;
    for (unsigned code = server->min_char_or_byte2; code <= server->max_char_or_byte2; ++code) {
      const view_font::Metrics metrics = ServerMetrics(*server, code);
      const bool exists = !(metrics == view_font::Metrics{});
      const int drawn = DrawnAdvance(display_, *server, code);
      zeroCodes += !exists;
      for (const view_font::ViewFont* view : {&source, &fon}) {
        const char* which = view == &source ? " in the source" : " in the .FON file";
        const view_font::Glyph* glyph = view->At(int(code));
        EXPECT_EQ(glyph ? glyph->metrics.width : 0, drawn) << f.file << " " << code << which;
        if (exists)
          EXPECT_TRUE(glyph && glyph->metrics == metrics) << f.file << " " << code << which;
        else if (!f.defaultGlyph)
          EXPECT_FALSE(glyph) << f.file << " " << code << which << ": a glyph the server does not have";
      }
    }
    // 0x7F to 0x9F and 0xA0, the all-zero glyphs among the codes lacked.
    EXPECT_EQ(zeroCodes, 34) << f.file;
    XFreeFont(display_, server);
  }
}

}  // namespace
