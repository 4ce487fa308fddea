#pragma once
// The core's cursors shown with the framework's: the named cursors, twelve of the
// plug-in's own made from its icon resources on first use, and the animated wait
// cursor that steps while the core holds it.
#include <memory>

#include "core/tools/PlatformCursors.h"
#include "framework/drawing/CCursor.h"
#include "framework/ui/CTimer.h"

namespace Tavolin {

// The plug-in's own cursors, from the icon resources 2000 and 2002 to 2012.
Kalvex::CIconCursor& TearOffCursor();
Kalvex::CIconCursor& DupeSourceCursor();
Kalvex::CIconCursor& GreyArrowCursor();
Kalvex::CIconCursor& MoveSelectionCursor();
Kalvex::CIconCursor& MoveSurfaceCursor();
Kalvex::CIconCursor& MoveFloatingCursor();
Kalvex::CIconCursor& CreateSurfaceCursor();
Kalvex::CIconCursor& MoveNodeCursor();
Kalvex::CIconCursor& CreateMeasurement();
Kalvex::CIconCursor& MoveMeasurementEndpoint();
Kalvex::CIconCursor& MoveWholeMeasurement();
Kalvex::CIconCursor& TearoffMeasurementCopy();

// The cursor shown for the id; null outside the core's ids.
Kalvex::CCursor* CursorForID(ECursorID id);

// Steps the framework's animated wait cursor every half second for as long as it lives.
class KalvexWaitCursor : public PlatformCursors::WaitCursor, public Kalvex::CTimer {
public:
    KalvexWaitCursor();
    ~KalvexWaitCursor() override;
    // The next frame now.
    void Advance();
    void DoFire(const Kalvex::CSystemTime& now, const Kalvex::CSystemTime& elapsed) override;
};

class KalvexCursors : public PlatformCursors {
protected:
    void DoSetCursor(ECursorID id) override;
    std::unique_ptr<WaitCursor> DoGetWaitCursorContext() override;
};

} // namespace Tavolin
