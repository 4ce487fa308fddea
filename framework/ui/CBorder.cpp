#include "framework/ui/CBorder.h"

namespace Kalvex {

CBorder::~CBorder() = default;

} // namespace Kalvex
