#pragma once
// Makes sure every built-in view builder is registered under its class name;
// calling it again registers nothing new. Returns the last builder asked.

namespace Kalvex {

class CViewBuilderBase;

CViewBuilderBase* LumoRegisterClasses();

}  // namespace Kalvex
