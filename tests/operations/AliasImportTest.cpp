// SPDX-License-Identifier: MIT
// Which aliases of another alias file a directory's fonts.ali gets, and
// why the others stay behind.
#include "operations/AliasImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/DirectoryCheck.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kA = "-test-a-medium-r-normal--10-100-75-75-c-80-iso8859-1";
const std::string kB = "-test-b-bold-r-normal--10-100-75-75-c-80-iso8859-1";
const std::string kSans = "-test-glyph sans-medium-r-normal--10-100-75-75-c-80-iso8859-1";
const std::string kOther = "-test-other-medium-r-normal--10-100-75-75-c-80-iso8859-1";
const std::string kKeywordLine = "FILE_NAMES_ALIASES\r\n";

// A directory of three converted fonts whose fonts.ali makes "old" an
// alias of a.fon.
FontsDatabase Database() {
  FontsDatabase db;
  db.fontsDirText = "3     \r\na.fon\t" + kA + "\r\nb.fon\t" + kB + "\r\ns.fon\t" + kSans + "\r\n";
  db.fontCount = 3;
  db.aliasText = kKeywordLine + "old\t" + kA;
  return db;
}

Lines Added(const AliasImportPlan& plan) {
  Lines out;
  for (const ImportedAlias& alias : plan.additions) out.push_back(alias.name + "\t" + alias.target);
  return out;
}

Lines Skipped(const AliasImportPlan& plan) {
  Lines out;
  for (const SkippedAlias& skipped : plan.skipped) out.push_back(skipped.alias.name);
  return out;
}

TEST(AliasImportTest, CarriesOverWhatLeadsToTheFontsAndSaysWhatNot) {
  struct Case {
    const char* label;
    std::string file;
    Lines added, skipped;
    int alreadyThere = 0, forOtherFonts = 0;
  };
  const std::vector<Case> cases = {
      {"a target that names a font", "fa " + kA + "\n", {"fa\t" + kA}, {}},
      {"a target in capitals, written as the file has it", "fa -TEST-A-medium-r-normal--10-100-75-75-c-80-ISO8859-1\n",
       {"fa\t-TEST-A-medium-r-normal--10-100-75-75-c-80-ISO8859-1"}, {}},
      {"a pattern that a font matches, as written", "bold -*-*-bold-r-*-*-10-*-*-*-*-*-iso8859-1\n",
       {"bold\t-*-*-bold-r-*-*-10-*-*-*-*-*-iso8859-1"}, {}},
      {"a pattern that no font matches", "variable -*-helvetica-bold-r-normal-*-*-120-*-*-*-*-iso8859-1\n", {}, {}, 0, 1},
      {"'?' after a run is itself under the server's rules", "q -test-a-medium-r-normal--10-*?\n", {}, {}, 0, 1},
      {"a font of another directory", "other " + kOther + "\n", {}, {}, 0, 1},
      {"the name of an alias there", "old " + kB + "\n", {}, {"old"}},
      {"the same name in capitals", "OLD " + kB + "\n", {}, {"OLD"}},
      {"the name of a font", kB + " " + kA + "\n", {}, {kB}},
      {"an alias there already, letter case aside", "OLD -TEST-A-medium-r-normal--10-100-75-75-c-80-iso8859-1\n",
       {}, {}, 1},
      // The alias file's definition stands over the keyword's.
      {"a file-name alias", "a " + kA + "\nb " + kA + "\n", {"a\t" + kA, "b\t" + kA}, {}},
      {"a name and a target holding a blank", "\"glyph sans\" \"" + kSans + "\"\n",
       {"\"glyph sans\"\t\"" + kSans + "\""}, {}},
      {"a name defined twice: the later counts", "x " + kA + "\nx " + kB + "\n", {"x\t" + kB}, {"x"}},
      {"a name defined twice in one import, letter case aside", "y " + kA + "\nY " + kB + "\n", {"Y\t" + kB}, {"y"}},
      {"an escaped backslash in the name", "back\\\\slash " + kA + "\n", {}, {"back\\slash"}},
      {"an escaped quote in the name", "quo\\\"te " + kA + "\n", {}, {"quo\"te"}},
      {"comments and several pairs on a line", "! fa " + kA + "\nfa " + kA + " fb " + kB + "\n",
       {"fa\t" + kA, "fb\t" + kB}, {}},
      // The server opens an alias's target as any name, so an alias of an
      // alias leads to the font too; it goes in after the alias it names.
      {"an alias of an alias, defined before it", "top mid\nmid " + kA + "\n",
       {"mid\t" + kA, "top\tmid"}, {}},
      {"a chain of three, in capitals", "t3 T2\nt2 t1\nT1 " + kB + "\n",
       {"T1\t" + kB, "t2\tt1", "t3\tT2"}, {}},
      {"an alias of an alias there already", "mid " + kA + "\ntop mid\n" + "old " + kA + "\n",
       {"mid\t" + kA, "top\tmid"}, {}, 1},
      {"an alias of an alias that is not added", "top old\nold " + kB + "\n", {}, {"top", "old"}},
      {"an alias of an alias of another directory's font", "top mid\nmid " + kOther + "\n", {}, {}, 0, 2},
      {"aliases that name each other", "p q\nq p\n", {}, {}, 0, 2},
  };
  for (const Case& c : cases) {
    const FontsDatabase db = Database();
    const AliasImportPlan plan = PlanAliasImport(db, c.file, "fonts.alias", FontsOfDatabase(db));
    EXPECT_EQ(Added(plan), c.added) << c.label;
    EXPECT_EQ(Skipped(plan), c.skipped) << c.label;
    EXPECT_EQ(plan.alreadyThere, c.alreadyThere) << c.label;
    EXPECT_EQ(plan.forOtherFonts, c.forOtherFonts) << c.label;
    EXPECT_TRUE(plan.fileProblems.empty()) << c.label;
    for (const SkippedAlias& skipped : plan.skipped) EXPECT_FALSE(skipped.reason.empty()) << c.label;
  }
}

TEST(AliasImportTest, OnlyTheFontsGivenCount) {
  const FontsDatabase db = Database();
  const std::string file = "fa " + kA + "\nfb " + kB + "\nbold -*-*-bold-*\n";
  const AliasImportPlan plan = PlanAliasImport(db, file, "fonts.alias", FontsOfFiles(db, {"b.fon", "none.fon"}));
  EXPECT_EQ(Added(plan), (Lines{"fb\t" + kB, "bold\t-*-*-bold-*"}));
  EXPECT_EQ(plan.forOtherFonts, 1);
}

TEST(AliasImportTest, AFileTheServerRefusesIsTakenUpToTheRefusal) {
  const FontsDatabase db = Database();
  const std::string file = "fa " + kA + "\nlonely\nfb " + kB + "\n";
  const AliasImportPlan plan = PlanAliasImport(db, file, "src/fonts.alias", FontsOfDatabase(db));
  EXPECT_EQ(Added(plan), Lines{"fa\t" + kA});
  ASSERT_EQ(plan.fileProblems.size(), 1u);
  EXPECT_EQ(plan.fileProblems[0].file, "src/fonts.alias");
  EXPECT_EQ(plan.fileProblems[0].line, 2);
}

TEST(AliasImportTest, AddsEveryAliasOnItsOwnLineAndTheServerTakesTheResult) {
  FontsDatabase db = Database();
  const std::string file = "fa " + kA + "\n\"glyph sans\" \"" + kSans + "\"\nbold -*-*-bold-*\n";
  const AliasImportPlan plan = PlanAliasImport(db, file, "fonts.alias", FontsOfDatabase(db));
  ASSERT_EQ(AddImportedAliases(db, plan.additions), AliasResult::kDone);
  EXPECT_TRUE(db.modified);
  EXPECT_EQ(db.aliasText, kKeywordLine + "old\t" + kA + "\r\nfa\t" + kA + "\r\n\"glyph sans\"\t\"" + kSans +
                              "\"\r\nbold\t-*-*-bold-*");
  const AliasFileReading reading = ReadAliasText(db.aliasText, "fonts.ali");
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.aliases.size(), 4u);
  // Planned again, everything is there already.
  const AliasImportPlan again = PlanAliasImport(db, file, "fonts.alias", FontsOfDatabase(db));
  EXPECT_TRUE(again.additions.empty());
  EXPECT_TRUE(again.skipped.empty());
  EXPECT_EQ(again.alreadyThere, 3);
}

TEST(AliasImportTest, AFailedAdditionLeavesTheTextAsItWas) {
  FontsDatabase db = Database();
  const std::string before = db.aliasText;
  // A target the alias line cannot hold, as no plan would give it.
  EXPECT_EQ(AddImportedAliases(db, {{"fa", kA, 1}, {"fb", "two words", 2}}), AliasResult::kUnquotedBlank);
  EXPECT_EQ(db.aliasText, before);
  EXPECT_FALSE(db.modified);
}

}  // namespace
