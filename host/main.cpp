// marrowick-host: the stand-in host program.
#include <iostream>
#include <string>
#include <vector>

#include "host/Commands.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return Host::RunCommand(args, std::cerr);
}
