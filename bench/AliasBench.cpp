// SPDX-License-Identifier: MIT
// How the alias commands grow with the alias file: aliases list of a
// directory of N fonts and N aliases, and aliases import of a file of N
// aliases into a directory of N fonts, for N doubling from 8,000 to 64,000.
// Each doubling should cost about twice what the size before it did.
//
//   build/alias_bench [GLYPHDESK_CLI]   (default: glyphdesk-cli beside the
//                                        benchmark)
//
// The directories hold only their fonts.dir and alias files: neither
// command opens a font.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "BenchTool.h"

namespace {

std::string g_cli;

// The tool with args, timed (bench::TimeTool).
double Run(const std::vector<std::string>& args) { return bench::TimeTool(g_cli, args); }

// The XLFD of font i: families, weights and sizes vary as a real
// directory's do.
std::string Xlfd(size_t i) {
  static const char* const weights[] = {"medium", "bold"};
  return "-bench-family" + std::to_string(i / 40) + "-" + weights[i % 2] + "-r-normal--" +
         std::to_string(8 + i % 20) + "-" + std::to_string(80 + 10 * (i % 20)) +
         "-75-75-c-60-iso8859-1";
}

// A directory of fonts entries in its fonts.dir, as the program writes it.
std::string FontDirectory(const std::string& base, const char* name, size_t fonts) {
  const std::string dir = base + name + "/";
  mkdir(dir.c_str(), 0755);
  std::ofstream out(dir + "fonts.dir", std::ios::binary);
  char count[16];
  snprintf(count, sizeof count, "%-6zu\r\n", fonts);
  out << count;
  for (size_t i = 0; i < fonts; ++i) out << "f" << i << ".fon\t" << Xlfd(i) << "\r\n";
  return dir;
}

// An alias file of aliases aliases, each naming one font of the directory.
void WriteAliasFile(const std::string& path, size_t aliases, bool keyword) {
  std::ofstream out(path, std::ios::binary);
  if (keyword) out << "FILE_NAMES_ALIASES\r\n";
  for (size_t i = 0; i < aliases; ++i) out << "alias-" << i << "\t" << Xlfd(i) << "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    g_cli = argv[1];
  } else {
    const std::string self = bench::ResolveLinks("/proc/self/exe");
    g_cli = self.substr(0, self.rfind('/') + 1) + "glyphdesk-cli";
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  bench::TempDir space;
  printf("%8s %12s %8s %12s %8s\n", "entries", "list", "x", "import", "x");
  double lastList = 0, lastImport = 0;
  for (size_t n = 8000; n <= 64000; n *= 2) {
    const std::string tag = std::to_string(n);
    const std::string listed = FontDirectory(space.path(), ("list" + tag).c_str(), n);
    WriteAliasFile(listed + "fonts.ali", n, true);
    const double list = Run({"aliases", listed, "list"});
    const std::string into = FontDirectory(space.path(), ("import" + tag).c_str(), n);
    const std::string file = space.path() + "fonts" + tag + ".alias";
    WriteAliasFile(file, n, false);
    const double import = Run({"aliases", into, "import", file});
    printf("%8zu %10.3f s %8s %10.3f s %8s\n", n, list,
           lastList > 0 ? (std::to_string(list / lastList).substr(0, 4) + "x").c_str() : "",
           import, lastImport > 0 ? (std::to_string(import / lastImport).substr(0, 4) + "x").c_str() : "");
    lastList = list;
    lastImport = import;
  }
  printf("per doubling: linear is about 2x\n");
  return 0;
}
