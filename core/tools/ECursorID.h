/*
 * Numbers the cursors without a gap from 1000 to 1035, so that the two constants at the end
 * describe the whole set as a range.
 */
#pragma once
// The cursors the core asks for; the shell brings their images.
#include <cstdint>

namespace Tavolin {

// Every value is written out, so moving a line changes no number. Adding a cursor after the last
// one keeps the existing numbers.
enum ECursorID : std::int32_t {
    kArrowCursor = 1000,
    kArrowMoveCursor = 1001,
    kSelectSurfaceCursor = 1002,
    kCopyArrowCursor = 1003,
    kTearOffCursor = 1004,
    kMoveSurfaceCursor = 1005,
    kMoveNodeCursor = 1006,
    kCreateSurfaceCursor = 1007,
    kMoveSelectionCursor = 1008,
    kMoveFloatingCursor = 1009,
    kCrossHairCursor = 1010,
    kFillFromSourceCursor = 1011,
    kCloneSourceCursor = 1012,
    kHandCursor = 1013,
    kZoomInCursor = 1014,
    kZoomOutCursor = 1015,
    kZoomLimitCursor = 1016,
    kResizeLeftRightCursor = 1017,
    kResizeTopBottomCursor = 1018,
    kResizeTopLeftBottomRightCursor = 1019,
    kResizeBottomLeftTopRightCursor = 1020,
    kArrowPivotCursor = 1021,
    kEyedropperCursor = 1022,
    kRefusalCursor = 1023,
    kRotateRightCursor = 1024,
    kRotateBottomRightCursor = 1025,
    kRotateBottomCursor = 1026,
    kRotateBottomLeftCursor = 1027,
    kRotateLeftCursor = 1028,
    kRotateTopLeftCursor = 1029,
    kRotateTopCursor = 1030,
    kRotateTopRightCursor = 1031,
    kCreateMeasurementCursor = 1032,
    kMoveMeasurementEndCursor = 1033,
    kMoveMeasurementCursor = 1034,
    kCopyMeasurementCursor = 1035,
};

inline constexpr ECursorID kFirstCursor = kArrowCursor;
// Both ends belong to the range, which holds 1035 - 1000 + 1 = 36 cursors. A cursor appended to
// the enum has to be named here too, or the range leaves it out.
inline constexpr ECursorID kLastCursor = kCopyMeasurementCursor;

} // namespace Tavolin
