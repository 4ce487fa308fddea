#pragma once
// The camera that the 3-D scene exports write for a plane group: in the frame
// whose origin is the root plane's corner 0, one axis per vanishing point,
// lengths in bar pixels of the root plane; angles in degrees.
#include "core/model/XYZPoint.h"

namespace Tavolin {

struct CameraData {
    XYZPoint location;
    XYZPoint pointOfInterest;
    double roll = 0;
    double widthAngle = 0; // angle of view across the image width
    double heightAngle = 0; // computed, not written
};

} // namespace Tavolin
