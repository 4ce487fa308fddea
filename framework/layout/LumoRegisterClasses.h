#pragma once
// The layout language's vocabulary: the named constants defined before every
// evaluation, and the registration of the built-in view builders by class name
// (calling it again registers nothing new; it returns the last builder asked).

namespace Kalvex {

class CExpressView;
class CViewBuilderBase;

// Defines every named constant in the root scope of the running evaluation.
void LumoSetGlobals(CExpressView& ev);
unsigned int LumoGlobalCount();

CViewBuilderBase* LumoRegisterClasses();

} // namespace Kalvex
