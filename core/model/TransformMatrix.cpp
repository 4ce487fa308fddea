/*
 * Multiplies, builds and inverts projective matrices stored row by row, entry (i, j) at index 3i +
 * j. Building from a box and inverting both take a separate affine path, whose bottom row is 0, 0,
 * 1 for a nonzero determinant, so that mapping can then skip its divide. Nothing is rescaled on
 * the projective paths.
 */
#include "core/model/TransformMatrix.h"

namespace Tavolin {

TransformMatrix operator*(TransformMatrix const& a, TransformMatrix const& b)
{
    TransformMatrix r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i * 3 + j] =
                a.m[i * 3 + 0] * b.m[0 * 3 + j] + a.m[i * 3 + 1] * b.m[1 * 3 + j] + a.m[i * 3 + 2] * b.m[2 * 3 + j];
        }
    }
    return r;
}

template <typename T>
TransformMatrix CreateMatrix(Box<T> const& box)
{
    double const x0 = box.c0.x, y0 = box.c0.y;
    double const x1 = box.c1.x, y1 = box.c1.y;
    double const x2 = box.c2.x, y2 = box.c2.y;
    double const x3 = box.c3.x, y3 = box.c3.y;

    TransformMatrix r;
    // Both sums are zero exactly when the quad is a parallelogram, that is x0 + x3 = x1 + x2 and
    // likewise for y. The test has no tolerance, so a box that misses it by rounding alone takes
    // the projective path.
    double const sx = x0 - x1 + x3 - x2;
    double const sy = y0 - y1 + y3 - y2;
    if (sx == 0 && sy == 0) {
        r.m = {x1 - x0, x3 - x1, x0, y1 - y0, y3 - y1, y0, 0, 0, 1};
        return r;
    }
    double const dx1 = x1 - x3;
    double const dx2 = x2 - x3;
    double const dy1 = y1 - y3;
    double const dy2 = y2 - y3;
    double const den = dx1 * dy2 - dx2 * dy1;
    // g and h solve the two equations that send (1,1) to corner 3. For corners (0,0), (4,0),
    // (0,4), (3,3), sx = sy = -1 and den = -8, so g = h = 0.5; then (1,1) gives X = 6 and W = 2,
    // which is x = 3.
    double const g = (sx * dy2 - sy * dx2) / den;
    double const h = (dx1 * sy - sx * dy1) / den;
    r.m = {x1 - x0 + g * x1, x2 - x0 + h * x2, x0, y1 - y0 + g * y1, y2 - y0 + h * y2, y0, g, h, 1};
    return r;
}

template TransformMatrix CreateMatrix<double>(Box<double> const&);
template TransformMatrix CreateMatrix<int>(Box<int> const&);

TransformMatrix CreateInverseMatrix(TransformMatrix const& t)
{
    auto const& m = t.m;
    TransformMatrix r;
    // m8 is deliberately not examined here: an affine-looking matrix is inverted as affine.
    if (m[6] == 0 && m[7] == 0) {
        // When d is zero every entry, the bottom row included, comes out infinite or NaN.
        double const d = m[0] * m[4] - m[1] * m[3];
        r.m = {m[4] / d,  -m[1] / d, (m[1] * m[5] - m[2] * m[4]) / d,
               -m[3] / d, m[0] / d,  (m[2] * m[3] - m[0] * m[5]) / d,
               0 / d,     0 / d,     d / d};
        return r;
    }
    // There is no division by the determinant here: that common factor scales X, Y and W alike and
    // cancels when the point is divided by W.
    r.m = {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
           m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
           m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    return r;
}

} // namespace Tavolin
