#pragma once
// The cursors of the canvas. The shell installs the implementation while its
// dialog runs; without one, cursor requests do nothing. Setting the arrow also
// clears the tracking help text.
#include "core/tools/ECursorID.h"

#include <memory>

namespace Tavolin {

class PlatformCursors {
public:
    // Shows the animated wait cursor for as long as it lives.
    class WaitCursor {
    public:
        WaitCursor() = default;
        WaitCursor(WaitCursor const&) = delete;
        WaitCursor& operator=(WaitCursor const&) = delete;
        virtual ~WaitCursor();
    };

    PlatformCursors() = default;
    PlatformCursors(PlatformCursors const&) = delete;
    PlatformCursors& operator=(PlatformCursors const&) = delete;
    virtual ~PlatformCursors();

    // Ids outside the named cursors do nothing.
    static void SetCursor(ECursorID id);
    // Never null.
    static std::unique_ptr<WaitCursor> GetWaitCursorContext();

    // Not owned; null uninstalls. Returns the previous implementation.
    static PlatformCursors* Install(PlatformCursors* cursors);
    static PlatformCursors* Get();

protected:
    virtual void DoSetCursor(ECursorID id) = 0;
    virtual std::unique_ptr<WaitCursor> DoGetWaitCursorContext() = 0;
};

} // namespace Tavolin
