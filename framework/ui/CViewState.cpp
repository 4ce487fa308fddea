/*
 * Assigns one paint state to another, skipping the copy onto itself.
 */
#include "framework/ui/CViewState.h"

namespace Kalvex {

CViewState& CViewState::operator=(const CViewState& other)
{
    if (this != &other) {
        port_ = other.port_;
        area_ = other.area_;
    }
    return *this;
}

} // namespace Kalvex
