/*
 * Fills in the nine coefficients directly; the last three stay 0, 0, 1, so each matrix is affine.
 */
#include "core/model/CreateTransMatrix.h"

#include <cmath>

namespace Tavolin {

TransformMatrix CreateTransMatrix::Identity()
{
    return TransformMatrix(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

TransformMatrix CreateTransMatrix::Translate(double dx, double dy, double /*dz*/)
{
    return TransformMatrix(1, 0, dx, 0, 1, dy, 0, 0, 1);
}

TransformMatrix CreateTransMatrix::Rotate(double degrees)
{
    double const a = degrees * 3.141592653589793 / 180;
    double const c = std::cos(a);
    double const s = std::sin(a);
    // At 90 degrees c is nearly 0 and s is 1, so point (1, 0) goes to (0, 1), downward on screen.
    return TransformMatrix(c, -s, 0, s, c, 0, 0, 0, 1);
}

TransformMatrix CreateTransMatrix::Scale(double sx, double sy)
{
    return TransformMatrix(sx, 0, 0, 0, sy, 0, 0, 0, 1);
}

TransformMatrix CreateTransMatrix::Flip(bool horizontal, bool vertical)
{
    return TransformMatrix(horizontal ? -1 : 1, 0, 0, 0, vertical ? -1 : 1, 0, 0, 0, 1);
}

TransformMatrix CreateTransMatrix::Skew(double a, double b)
{
    // The factors enter unconverted: x becomes x + a * y and y becomes b * x + y.
    return TransformMatrix(1, a, 0, b, 1, 0, 0, 0, 1);
}

} // namespace Tavolin
