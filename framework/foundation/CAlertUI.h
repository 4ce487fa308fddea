#pragma once
// Where the reporter's beep and alert reach the user interface. The windowing
// layer installs the real one; tests install a recording one. Without one, the
// beep is silent and an alert is written to standard error, its texts resolved.
#include "framework/foundation/CString.h"

namespace Kalvex {

class CAlertUI {
public:
    virtual ~CAlertUI();
    virtual void Beep() = 0;
    // Shows a modal alert of the system alert's style, icon and mode numbers
    // whose default button is OK; the texts are localisable keys that the alert
    // resolves.
    virtual void RunAlert(int style, int icon, int mode, const CString& message, const CString& detail,
                          const CString& title) = 0;

    static CAlertUI* Get();
    static void Install(CAlertUI* ui); // null goes back to the fallback
};

} // namespace Kalvex
