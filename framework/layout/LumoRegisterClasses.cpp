#include "framework/layout/LumoRegisterClasses.h"

namespace Kalvex {

// The view classes and their builders join as the layout language is built.
CViewBuilderBase* LumoRegisterClasses() { return nullptr; }

}  // namespace Kalvex
