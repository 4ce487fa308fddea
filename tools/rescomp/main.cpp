// rescomp DESCRIPTION OUTPUT [DEPFILE]: packs the resources a description lists into
// one resource file. With DEPFILE it also writes the make-style dependency list.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/ResourceDescription.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: rescomp DESCRIPTION OUTPUT [DEPFILE]\n");
        return 2;
    }
    try {
        Orthelion::Tools::CompileToFiles(argv[1], argv[2], argc == 4 ? argv[3] : "");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rescomp: %s\n", error.what());
        return 1;
    }
    return 0;
}
