#pragma once
// Building and changing plane boxes for the plane tools, in data coordinates:
// four clicked corners into a box, moving a corner while each pair of edges
// keeps its vanishing point, offsetting a ray through a plane's transforms, a
// rectangle with another box's orientation, the right-angle reference box of a
// child plane and the child turned about its shared edge, and the angles of
// nodes around a centre. Nothing here keeps state.
#include "core/model/Point.h"
#include "core/model/Rect.h"
#include "core/model/SurfaceBox.h"
#include "core/model/TransformMatrix.h"
#include "core/model/VanishRay.h"

#include <initializer_list>
#include <list>

namespace Tavolin {

class Surface;

namespace EditSurfaceUtils {

// The corners in winding order of the quad a-b-c-d. Corner 0 of the box is the
// corner farthest from both vanishing points, corner 3 the nearest; a pair of
// edges parallel in the image gets spoofed rays.
SurfaceBox WoundPointsToSurfaceBox(Point<double> const& a, Point<double> const& b, Point<double> const& c,
                                   Point<double> const& d);

// Move the origin (or the end corner) of ray a of box by offset; b is the other
// ray of a's vanishing point, c a ray of the other vanishing point, d unused.
// a and b are updated; true when the pair was reversed (the corner passed the
// vanishing point). A vanishing point that would move by less than 0.25 on both
// axes stays exactly where it was.
bool MoveOrigin(VanishRay& a, VanishRay& b, VanishRay const& c, VanishRay const& d, SurfaceBox const& box,
                Point<double> offset);
bool MoveEndPoint(VanishRay& a, VanishRay& b, VanishRay const& c, VanishRay const& d, SurfaceBox const& box,
                  Point<double> offset);

// Moves the ray's origin (and a spoofed ray's location) by offset in plane
// coordinates.
void OffsetVanishRay(VanishRay& ray, Point<double> const& offset, TransformMatrix const& toPlane,
                     TransformMatrix const& toData);

// The box with the edges on the given rays offset as above and the others
// left, keeping its angle and turned vanishing point.
SurfaceBox OffsetSides(SurfaceBox const& box, std::initializer_list<VanishRay::EBoxVanishRay> rays,
                       Point<double> const& offset, TransformMatrix const& toPlane, TransformMatrix const& toData);

// A box over the rectangle with both vanishing points spoofed and box's
// orientation (its origin quadrant and winding).
SurfaceBox CreateMatchedBox(SurfaceBox const& box, Rect<double> rect);

// The reference box that stands at a right angle to the plane's parent along
// their shared edge, against which a torn-off plane's angle is measured; pivot
// is set to the origin of the parent's ray that runs across the parent from the
// shared edge. std::logic_error for a root plane.
SurfaceBox GetPerpendicularBoxForMeasure(Surface const& plane, Point<double>& pivot);

// The plane's box turned about the edge it shares with its parent so that it
// stands at angle degrees (a grid angle) to the parent; centre is the group's
// centre of projection. A root plane throws std::logic_error.
SurfaceBox CreateRotatedBox(Surface* plane, double angle, Point<double> centre);

// The polar angle of node around centre in degrees, y upward on the screen:
// 90 straight up, growing counter-clockwise; a node straight right gives 360.
double GetNodeAngle(Point<double> centre, Point<double> node);

// The node that follows startAngle counter-clockwise (the earlier node on a
// tie); found is left alone when no node qualifies. Returns its angle.
double FindNextNode(Point<double> centre, std::list<Point<double>> nodes, double startAngle, Point<double>& found);

} // namespace EditSurfaceUtils
} // namespace Tavolin
