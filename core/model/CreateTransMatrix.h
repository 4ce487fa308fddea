#pragma once
// Factory of the simple matrices: angles in degrees; with image y growing
// downward a positive angle turns clockwise on screen.
#include "core/model/TransformMatrix.h"

namespace Tavolin {

class CreateTransMatrix {
public:
    CreateTransMatrix() = delete;

    static TransformMatrix Identity();
    // dz does not enter the matrix.
    static TransformMatrix Translate(double dx, double dy, double dz);
    static TransformMatrix Rotate(double degrees);
    static TransformMatrix Scale(double sx, double sy);
    static TransformMatrix Flip(bool horizontal, bool vertical);
    static TransformMatrix Skew(double a, double b);
};

} // namespace Tavolin
