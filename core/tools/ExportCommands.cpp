/*
 * Holds the installed object in one plain pointer, which the destructor clears only if it still
 * points to that object, so destroying a replaced one leaves its successor installed.
 */
#include "core/tools/ExportCommands.h"

namespace Tavolin {

namespace {

ExportCommands* sCommands = nullptr;

} // namespace

ExportCommands::~ExportCommands()
{
    if (sCommands == this)
        sCommands = nullptr;
}

ExportCommands* ExportCommands::Install(ExportCommands* commands)
{
    ExportCommands* const previous = sCommands;
    sCommands = commands;
    return previous;
}

ExportCommands* ExportCommands::Get()
{
    return sCommands;
}

} // namespace Tavolin
