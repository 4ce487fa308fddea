#pragma once
// Turns a caught failure into what the user sees: nothing, a beep, or an alert
// titled "Error" with the task as message and the error as detail. It is the
// last stop and throws nothing.
#include "framework/foundation/CException.h"

namespace Kalvex {

class CReporter {
 public:
  virtual ~CReporter();
  virtual void ReportError(const CException& e);
  virtual void ReportUnknown();

  static CReporter* Get(bool create);
};

}  // namespace Kalvex
