/*
 * Forwards cursor requests to the one installed implementation, which a static pointer holds
 * without owning it.
 */
#include "core/tools/PlatformCursors.h"

#include "core/tools/HelperText.h"

namespace Tavolin {

namespace {

PlatformCursors* sCursors = nullptr;

} // namespace

PlatformCursors::WaitCursor::~WaitCursor() = default;

PlatformCursors::~PlatformCursors()
{
    // Another implementation installed since then stays in place.
    if (sCursors == this)
        sCursors = nullptr;
}

void PlatformCursors::SetCursor(ECursorID id)
{
    if (id < kFirstCursor || id > kLastCursor)
        return;
    // Comes before the check for an implementation, so the help text is cleared even when none is
    // installed.
    if (id == kArrowCursor)
        if (HelperText* help = HelperText::Get())
            help->ClearTrackingHelpText();
    if (sCursors != nullptr)
        sCursors->DoSetCursor(id);
}

std::unique_ptr<PlatformCursors::WaitCursor> PlatformCursors::GetWaitCursorContext()
{
    std::unique_ptr<WaitCursor> cursor;
    if (sCursors != nullptr)
        cursor = sCursors->DoGetWaitCursorContext();
    // Covers both no implementation and one that returned null; the plain base object shows
    // nothing.
    if (!cursor)
        cursor = std::make_unique<WaitCursor>();
    return cursor;
}

PlatformCursors* PlatformCursors::Install(PlatformCursors* cursors)
{
    PlatformCursors* const previous = sCursors;
    sCursors = cursors;
    return previous;
}

PlatformCursors* PlatformCursors::Get()
{
    return sCursors;
}

} // namespace Tavolin
