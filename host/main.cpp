// marrowick-host: the stand-in host program.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/Commands.h"

int main(int argc, char** argv)
{
    // Past a file-size limit a write fails with EFBIG and its message instead of the
    // signal ending the run.
    signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    return Host::RunCommand(args, std::cout, std::cerr);
}
