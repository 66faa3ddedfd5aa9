// SPDX-License-Identifier: MIT
// The layers of src/, checked over the sources themselves: the engine
// folders include no toolkit, X11 or window header, an engine folder
// includes only folders below it, and no two folders include each other
// through any chain of includes. The platform layer includes only itself
// and the resources; the system's own headers (the calls the kernel
// answers) belong to platform/posix alone among the engine folders. No
// folder defines members of a class another folder
// declares: such a definition calls back into the folder of the class,
// against the direction of the includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The engine folders by layer: a folder may include its own headers and
// those of folders of a lower layer, never of its own layer or above.
// Everything else under src/ (app, browse, every gui/ folder, the platform
// layer outside posix/) is window code, above all of these.
const std::map<std::string, int> kEngineLayers = {
    {"res", 0},    {"platform/posix", 0},  // data, file services
    {"convert", 1},                        // records, readers, writers, decoders
    {"fontdb", 2}, {"viewer", 2},          // index, converted fonts, the grid's rules
    {"alias", 3},                          // alias model over the index
    {"operations", 4},                     // what both front ends do
    {"cli", 5},
};

struct Include {
  std::string file;    // relative to src/
  std::string header;  // as written between the quotes or brackets
  bool quoted = false;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsEngine(const std::string& folder) { return kEngineLayers.count(folder) != 0; }

// The platform layer sits under everything else of the window side too: it
// knows the toolkit and the system, never the font code above it.
bool IsPlatform(const std::string& folder) { return folder.rfind("platform", 0) == 0; }

std::vector<Include> ReadIncludes(const fs::path& src) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    const std::string file = fs::relative(entry.path(), src).generic_string();
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, kInclude)) out.push_back({file, m[2], m[1] == "\""});
  }
  return out;
}

// A header only the window code may include: the toolkit's, X11's (but the
// font library's X11/fonts/ types), or one of a window folder of ours.
bool IsWindowHeader(const Include& inc) {
  if (!inc.quoted)
    return inc.header.rfind("wx/", 0) == 0 ||
           (inc.header.rfind("X11/", 0) == 0 && inc.header.rfind("X11/fonts/", 0) != 0);
  return !IsEngine(FolderOf(inc.header));
}

// A header of the system's calls: POSIX's and Linux's, beyond the C and C++
// libraries.
bool IsSystemCallHeader(const Include& inc) {
  if (inc.quoted) return false;
  static const std::set<std::string> kHeaders = {"unistd.h", "fcntl.h", "dirent.h",
                                                 "poll.h",   "pwd.h",   "grp.h"};
  return kHeaders.count(inc.header) != 0 || inc.header.rfind("sys/", 0) == 0 ||
         inc.header.rfind("linux/", 0) == 0;
}

// One cycle of the folder graph, as the folders along it, or empty.
std::vector<std::string> FindCycle(const std::map<std::string, std::set<std::string>>& edges) {
  std::map<std::string, int> state;  // 1 on the current path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
    state[folder] = 1;
    path.push_back(folder);
    auto it = edges.find(folder);
    if (it != edges.end())
      for (const std::string& next : it->second) {
        if (state[next] == 1) {
          cycle.assign(std::find(path.begin(), path.end(), next), path.end());
          cycle.push_back(next);
          return true;
        }
        if (state[next] == 0 && visit(next)) return true;
      }
    path.pop_back();
    state[folder] = 2;
    return false;
  };
  for (const auto& [folder, targets] : edges)
    if (state[folder] == 0 && visit(folder)) break;
  return cycle;
}

// The sources under src with the given extension, relative to src.
std::vector<std::string> SourcesWith(const fs::path& src, const std::string& extension) {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(src))
    if (entry.is_regular_file() && entry.path().extension() == extension)
      out.push_back(fs::relative(entry.path(), src).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

// Definitions of members of a class that a header of another folder
// declares (a class body, not a forward declaration), one line each.
std::vector<std::string> ForeignMemberDefinitions(const fs::path& src) {
  static const std::regex kClass(R"(^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?[:{])");
  static const std::regex kMember(R"(^[A-Za-z][^;(]*?\b(\w+)::~?\w+\()");
  std::map<std::string, std::string> declaredIn;  // class -> folder
  for (const std::string& header : SourcesWith(src, ".h")) {
    std::ifstream in(src / header);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, kClass)) declaredIn.emplace(m[1], FolderOf(header));
  }
  std::vector<std::string> faults;
  for (const std::string& file : SourcesWith(src, ".cpp")) {
    std::ifstream in(src / file);
    std::string line;
    std::smatch m;
    std::set<std::string> reported;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, m, kMember)) continue;
      const auto found = declaredIn.find(m[1]);
      if (found == declaredIn.end() || found->second == FolderOf(file)) continue;
      if (reported.insert(m[1]).second)
        faults.push_back(file + " defines members of " + std::string(m[1]) + ", a class of " +
                         found->second);
    }
  }
  return faults;
}

// Every breach of the layers in the tree at src, one line each.
std::vector<std::string> CheckLayers(const fs::path& src) {
  std::vector<std::string> faults = ForeignMemberDefinitions(src);
  std::map<std::string, std::set<std::string>> edges;
  for (const Include& inc : ReadIncludes(src)) {
    const std::string from = FolderOf(inc.file);
    if (IsEngine(from) && IsWindowHeader(inc))
      faults.push_back(inc.file + " includes window header " + inc.header);
    if (IsEngine(from) && from != "platform/posix" && IsSystemCallHeader(inc))
      faults.push_back(inc.file + " includes system header " + inc.header +
                       ": system calls go through platform/posix");
    if (!inc.quoted || !fs::exists(src / inc.header)) continue;
    const std::string to = FolderOf(inc.header);
    if (to == from) continue;
    edges[from].insert(to);
    if (IsEngine(from) && IsEngine(to) && kEngineLayers.at(to) >= kEngineLayers.at(from))
      faults.push_back(inc.file + " includes " + inc.header + " of a layer not below its own");
    if (IsPlatform(from) && !IsPlatform(to) && to != "res")
      faults.push_back(inc.file + " includes " + inc.header + " from above the platform layer");
  }
  const std::vector<std::string> cycle = FindCycle(edges);
  if (!cycle.empty()) {
    std::string text = "folders include each other:";
    for (const std::string& folder : cycle) text += " " + folder;
    faults.push_back(text);
  }
  return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TEST(LayeringTest, SourceTreeKeepsItsLayers) {
  const fs::path src = fs::path(GLYPHDESK_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src / "convert")) << src;
  const std::vector<std::string> faults = CheckLayers(src);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// The check itself, on small trees with one planted breach each.
TEST(LayeringTest, FindsEveryKindOfBreach) {
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;  // path, text
    const char* expected;  // a part of the one fault reported
  };
  const std::vector<Case> cases = {
      {"toolkit header in the engine",
       {{"fontdb/FontsDir.cpp", "#include <wx/string.h>\n"}},
       "fontdb/FontsDir.cpp includes window header wx/string.h"},
      {"X11 header in the engine",
       {{"convert/Font.cpp", "#include <X11/Xlib.h>\n"}},
       "includes window header X11/Xlib.h"},
      {"window header of ours in the engine",
       {{"convert/gui/CConfirmDlg.h", ""},
        {"convert/FonWriter.cpp", "  #  include \"convert/gui/CConfirmDlg.h\"\n"}},
       "convert/FonWriter.cpp includes window header convert/gui/CConfirmDlg.h"},
      {"engine folder including one above it",
       {{"fontdb/FontsDir.h", ""}, {"convert/ConvertFont.cpp", "#include \"fontdb/FontsDir.h\"\n"}},
       "of a layer not below its own"},
      {"engine folders of one layer",
       {{"viewer/FontGrid.h", ""}, {"fontdb/FontsDir.cpp", "#include \"viewer/FontGrid.h\"\n"}},
       "of a layer not below its own"},
      {"platform layer including the font code",
       {{"fontdb/BuildFontsDir.h", ""},
        {"platform/wx/FileListBox.cpp", "#include \"fontdb/BuildFontsDir.h\"\n"}},
       "platform/wx/FileListBox.cpp includes fontdb/BuildFontsDir.h from above the platform layer"},
      {"system call header in the engine",
       {{"fontdb/FontsDir.cpp", "#include <sys/stat.h>\n"}},
       "fontdb/FontsDir.cpp includes system header sys/stat.h"},
      {"a command of a subsystem defined as a member of the main window",
       {{"app/CMainDlg.h", "class CMainDlg : public CDialog {\n};\n"},
        {"convert/gui/Commands.cpp", "void CMainDlg::OnConvert() {}\n"}},
       "convert/gui/Commands.cpp defines members of CMainDlg, a class of app"},
      {"window folders including each other",
       {{"app/CMainDlg.h", "#include \"browse/Trees.h\"\n"},
        {"browse/Trees.h", "#include \"app/CMainDlg.h\"\n"}},
       "folders include each other: app browse app"},
  };
  for (const Case& c : cases) {
    testing_support::ScratchDir dir;
    for (const auto& [path, text] : c.files) {
      fs::create_directories((fs::path(dir.path()) / path).parent_path());
      std::ofstream(fs::path(dir.path()) / path) << text;
    }
    const std::vector<std::string> faults = CheckLayers(dir.path());
    ASSERT_EQ(faults.size(), 1u) << c.label << "\n" << Joined(faults);
    EXPECT_NE(faults[0].find(c.expected), std::string::npos) << c.label << ": " << faults[0];
  }
}

// Including downward, a font library header, and a header of one's own
// folder are all fine.
TEST(LayeringTest, AcceptsIncludesThatFollowTheLayers) {
  testing_support::ScratchDir dir;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"res/StringTable.h", ""},
      {"convert/FonWriter.h", "#include <X11/fonts/fontstruct.h>\n#include <vector>\n"},
      {"convert/FonWriter.cpp", "#include \"convert/FonWriter.h\"\n#include \"res/StringTable.h\"\n"
                                "#include <cstdio>\n#include <strings.h>\n"},
      {"platform/posix/Files.cpp", "#include <fcntl.h>\n#include <sys/stat.h>\n"},
      {"convert/gui/CConfirmDlg.cpp", "#include <wx/dialog.h>\n#include \"convert/FonWriter.h\"\n"},
      {"app/CMainDlg.h", "#include \"convert/gui/CConfirmDlg.h\"\nclass CMainDlg {\n};\n"},
      {"app/CMainDlg.cpp", "CMainDlg::CMainDlg() {}\nint CMainDlg::Run() { return 0; }\n"},
      {"convert/gui/Confirm.cpp",
       "class CMainDlg;\nint AskConfirmation(CMainDlg* owner) { return platform::Ask(); }\n"},
  };
  for (const auto& [path, text] : files) {
    fs::create_directories((fs::path(dir.path()) / path).parent_path());
    std::ofstream(fs::path(dir.path()) / path) << text;
  }
  const std::vector<std::string> faults = CheckLayers(dir.path());
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

}  // namespace
