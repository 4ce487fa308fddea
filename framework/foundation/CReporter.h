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

// The framework's catch boundary for the exception being handled; call only inside a
// catch block. A framework exception is reported as it is, a standard one as a CError,
// anything else as a plain CException; when reporting fails, the reporter's ReportUnknown.
void ReportCaughtException();

} // namespace Kalvex
