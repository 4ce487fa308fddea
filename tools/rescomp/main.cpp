// rescomp DESCRIPTION OUTPUT [DEPFILE]: packs the resources a description lists into
// one resource file. With DEPFILE it also writes the make-style dependency list.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/ResourceDescription.h"

int main(int argc, char** argv)
{
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: rescomp DESCRIPTION OUTPUT [DEPFILE]\n");
    return 2;
  }
  try {
    Orthelion::Tools::CompileDescription(argv[1]).Save(argv[2]);
    if (argc == 4) {
      std::ofstream dep(argv[3]);
      // Make-style: blanks in a path are escaped.
      const auto escaped = [](const std::string& path) {
        std::string out;
        for (char c : path) {
          if (c == ' ') out += '\\';
          out += c;
        }
        return out;
      };
      dep << escaped(argv[2]) << ": " << escaped(argv[1]);
      for (const std::string& input : Orthelion::Tools::DescriptionInputs(argv[1])) dep << " \\\n  " << escaped(input);
      dep << "\n";
      if (!dep) throw Orthelion::Tools::DescriptionError(std::string("cannot write ") + argv[3]);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rescomp: %s\n", error.what());
    return 1;
  }
  return 0;
}
