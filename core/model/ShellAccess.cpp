/*
 * Holds one process-wide pointer to the shell and gives callers a fallback while none is
 * installed: scale 1, or a message on stderr.
 */
#include "core/model/ShellAccess.h"

#include <cstdio>
#include <stdexcept>

namespace Tavolin {

namespace {

ShellAccess* gShellAccess = nullptr;

} // namespace

ShellAccess* ShellAccess::Get()
{
    return gShellAccess;
}

// Does not take ownership; the returned pointer lets the caller put the former shell back.
ShellAccess* ShellAccess::Install(ShellAccess* access)
{
    ShellAccess* const previous = gShellAccess;
    gShellAccess = access;
    return previous;
}

float DialogBackingScaleFactor()
{
    ShellAccess const* const shell = ShellAccess::Get();
    if (shell == nullptr) {
        return 1.0f;
    }
    return shell->GetDialogBackingScaleFactor().value_or(1.0f);
}

void ReportCaughtException(std::exception_ptr error) noexcept
{
    if (ShellAccess* const shell = ShellAccess::Get()) {
        shell->ReportException(error);
        return;
    }
    // Rethrowing gives access to the message inside; a null error prints nothing.
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (std::exception const& e) {
        std::fprintf(stderr, "Tavolin: %s\n", e.what());
    } catch (...) {
        std::fputs("Tavolin: unknown failure\n", stderr);
    }
}

} // namespace Tavolin
