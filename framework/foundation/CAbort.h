#pragma once
// A cancelled operation: silent, a beep, or an alert saying it was cancelled.
#include "framework/foundation/CException.h"

namespace Kalvex {

class CAbort : public CException {
public:
    CAbort(bool silent, bool showAlert) : silent_(silent), showAlert_(showAlert) {}
    CAbort(const CAbort&) = default;
    CAbort& operator=(const CAbort&) = default;
    ~CAbort() override;

    bool IsSilent() const override;
    bool ShowAlert() const override;
    void GetTask(CString& task) const override;
    void GetError(CString& error) const override;

private:
    bool silent_;
    bool showAlert_;
};

} // namespace Kalvex
