/*
 * Sorts the exception in flight by rethrowing it, with an outer catch for failures of the
 * reporting itself.
 */
#include "framework/ui/CallbackGuard.h"

#include <exception>

#include "framework/foundation/CError.h"
#include "framework/foundation/CReporter.h"

namespace Kalvex {

void ReportCaughtException()
{
  try {
    try {
      // Needs an exception being handled: call this only from within a catch block, otherwise the
      // bare throw terminates the program.
      throw;
    } catch (const CException& e) {
      CReporter::Get(true)->ReportError(e);
    } catch (const std::exception& e) {
      CReporter::Get(true)->ReportError(CError(e));
    } catch (...) {
      CReporter::Get(true)->ReportError(CException());
    }
  } catch (...) {
    try {
      if (CReporter* reporter = CReporter::Get(true)) reporter->ReportUnknown();
    } catch (...) {
    }
  }
}

}  // namespace Kalvex
