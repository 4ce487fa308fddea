/*
 * Turns the core's cursor ids into framework cursor objects, sets them, and runs the wait cursor
 * on a timer. CursorForID picks a framework cursor or one of the static resource cursors below,
 * which are built on first use and live on to the end of the process, so a caller never deletes
 * what it gets. The wait cursor is tied to an object's lifetime instead: its timer steps the
 * animation until the destructor puts the arrow back.
 */
#include "plugin/adapters/KalvexCursors.h"

#include "core/model/ShellAccess.h"
#include "framework/pixels/CIcon.h"
#include "framework/pixels/CMemoryPixmap.h"

namespace Tavolin {

namespace {

// An icon cursor from the PNG icon resource at both resolutions, with a hot spot of
// its own (in points). One whose resource is missing or unreadable sets nothing and is
// tried again at its next use, so a first use before the resources are open does not
// leave it empty for the rest of the process.
class ResourceCursor : public Kalvex::CIconCursor {
public:
    // The base starts from an empty icon. Build needs the id and hot spot, so it runs in the body,
    // once the members are set.
    ResourceCursor(short id, int hotX, int hotY)
        : Kalvex::CIconCursor(Kalvex::CIcon(), 0, 0), id_(id), hotX_(hotX), hotY_(hotY)
    {
        Build();
    }
    void Build()
    {
        // A cursor that already exists ends the call here, so the accessors can call Build on
        // every use at little cost.
        if (NativeCursor() != nullptr)
            return;
        try {
            const Kalvex::CIcon icon(id_);
            Kalvex::CMemoryPixmap* low = icon.Pixmap(Kalvex::kIconResolutionLow);
            Kalvex::CMemoryPixmap* high = icon.Pixmap(Kalvex::kIconResolutionHigh);
            // The icon may give no high resolution pixmap, or the same one twice; then the low one
            // is used alone. Without a low one nothing is built.
            if (low != nullptr && high != nullptr && high != low)
                BuildFromMultiResPixmaps(*low, *high, hotX_, hotY_, 1.0f);
            else if (low != nullptr)
                BuildFromPixmap(*low, hotX_, hotY_, 1.0f);
        } catch (...) {
            // A failure partway must leave no native cursor behind, since the check at the top
            // would take it for a finished one and never build again.
            DisposeCursor();
        }
    }

private:
    short id_;
    int hotX_, hotY_;
};

// Arrows point from their top-left corner, cross hairs from their centre.
constexpr int kArrowHot = 1, kCrossHot = 7;

} // namespace

// The static is constructed on the first call only; the Build after it is what gives an empty
// cursor another try on later calls. One number serves both axes, so kCrossHot puts the hot spot
// at (7, 7).
#define TAVOLIN_RESOURCE_CURSOR(name, id, hot)                                                                         \
    Kalvex::CIconCursor& name()                                                                                        \
    {                                                                                                                  \
        static ResourceCursor cursor(id, hot, hot);                                                                    \
        cursor.Build();                                                                                                \
        return cursor;                                                                                                 \
    }
TAVOLIN_RESOURCE_CURSOR(TearOffCursor, 2000, kArrowHot)
TAVOLIN_RESOURCE_CURSOR(DupeSourceCursor, 2002, kCrossHot)
TAVOLIN_RESOURCE_CURSOR(GreyArrowCursor, 2003, kArrowHot)
TAVOLIN_RESOURCE_CURSOR(MoveSelectionCursor, 2004, kArrowHot)
TAVOLIN_RESOURCE_CURSOR(MoveSurfaceCursor, 2005, kArrowHot)
TAVOLIN_RESOURCE_CURSOR(MoveFloatingCursor, 2006, kArrowHot)
TAVOLIN_RESOURCE_CURSOR(CreateSurfaceCursor, 2007, kCrossHot)
TAVOLIN_RESOURCE_CURSOR(MoveNodeCursor, 2008, kArrowHot)
TAVOLIN_RESOURCE_CURSOR(CreateMeasurement, 2009, kCrossHot)
TAVOLIN_RESOURCE_CURSOR(MoveMeasurementEndpoint, 2010, kArrowHot)
TAVOLIN_RESOURCE_CURSOR(MoveWholeMeasurement, 2011, kArrowHot)
TAVOLIN_RESOURCE_CURSOR(TearoffMeasurementCopy, 2012, kArrowHot)
#undef TAVOLIN_RESOURCE_CURSOR

Kalvex::CCursor* CursorForID(ECursorID id)
{
    using namespace Kalvex;
    // There is no default case: an id without a case of its own drops out of the switch to the
    // null return.
    switch (id) {
    case kArrowCursor:
        return &ArrowCursor();
    case kArrowMoveCursor:
        return &ArrowMoveCursor();
    case kSelectSurfaceCursor:
        return &GreyArrowCursor();
    case kCopyArrowCursor:
        return &CopyArrowCursor();
    case kTearOffCursor:
        return &TearOffCursor();
    case kMoveSurfaceCursor:
        return &MoveSurfaceCursor();
    case kMoveNodeCursor:
        return &MoveNodeCursor();
    case kCreateSurfaceCursor:
        return &CreateSurfaceCursor();
    case kMoveSelectionCursor:
        return &MoveSelectionCursor();
    case kMoveFloatingCursor:
        return &MoveFloatingCursor();
    case kCrossHairCursor:
    case kCloneSourceCursor:
        return &CrossCursor();
    case kFillFromSourceCursor:
        return &DupeSourceCursor();
    case kHandCursor:
        return &HandCursor();
    case kZoomInCursor:
        return &PlusMagCursor();
    case kZoomOutCursor:
        return &MinusMagCursor();
    case kZoomLimitCursor:
        return &BlankMagCursor();
    case kResizeLeftRightCursor:
        return &LtoRCursor();
    case kResizeTopBottomCursor:
        return &TtoBCursor();
    case kResizeTopLeftBottomRightCursor:
        return &TLtoBRCursor();
    case kResizeBottomLeftTopRightCursor:
        return &BLtoTRCursor();
    case kArrowPivotCursor:
        return &ArrowPivotCursor();
    case kEyedropperCursor:
        return &DropperGrayCursor();
    case kRefusalCursor:
        return &NoCursor();
    case kRotateRightCursor:
        return &RotateRCursor();
    case kRotateBottomRightCursor:
        return &RotateBRCursor();
    case kRotateBottomCursor:
        return &RotateBCursor();
    case kRotateBottomLeftCursor:
        return &RotateBLCursor();
    case kRotateLeftCursor:
        return &RotateLCursor();
    case kRotateTopLeftCursor:
        return &RotateTLCursor();
    case kRotateTopCursor:
        return &RotateTCursor();
    case kRotateTopRightCursor:
        return &RotateTRCursor();
    case kCreateMeasurementCursor:
        return &CreateMeasurement();
    case kMoveMeasurementEndCursor:
        return &MoveMeasurementEndpoint();
    case kMoveMeasurementCursor:
        return &MoveWholeMeasurement();
    case kCopyMeasurementCursor:
        return &TearoffMeasurementCopy();
    }
    return nullptr;
}

void KalvexCursors::DoSetCursor(ECursorID id)
{
    // For an id with no cursor the one on screen stays as it is.
    if (Kalvex::CCursor* cursor = CursorForID(id))
        cursor->Set();
}

std::unique_ptr<PlatformCursors::WaitCursor> KalvexCursors::DoGetWaitCursorContext()
{
    // The caller owns the result, and the animation lasts until it destroys it.
    return std::make_unique<KalvexWaitCursor>();
}

// The first frame is set at once, as the first tick comes only after half a second.
KalvexWaitCursor::KalvexWaitCursor() : Kalvex::CTimer(Kalvex::CSystemTime(0.5), nullptr)
{
    Kalvex::AnimatedWaitCursor().Set();
    StartTicking();
}

KalvexWaitCursor::~KalvexWaitCursor()
{
    // An exception leaving a destructor would end the process, so it is reported here. The timer
    // stops first, so that no later tick sets the wait cursor over the arrow.
    try {
        StopTicking();
        Kalvex::AnimatedWaitCursor().Reset();
        Kalvex::ArrowCursor().Set();
    } catch (...) {
        ReportCaughtException(std::current_exception());
    }
}

void KalvexWaitCursor::Advance()
{
    Kalvex::AnimatedWaitCursor().Set();
}

// The times are ignored: a late tick still moves the animation by one step.
void KalvexWaitCursor::DoFire(const Kalvex::CSystemTime&, const Kalvex::CSystemTime&)
{
    Advance();
}

} // namespace Tavolin
