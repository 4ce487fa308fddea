#pragma once
// The platform's own alert with localisable button labels, answering which button
// was pressed; and the alert styles, icons and result ids that every alert shares.

#include "framework/foundation/CAlertUI.h"
#include "framework/foundation/CObjID.h"
#include "framework/foundation/CString.h"

namespace Kalvex {

// The buttons, default first: 1 OK, Cancel; 2 Yes, No; 3 Yes, Cancel, No; 4 Retry,
// Cancel; 5 Retry, Abort, Ignore; 6 Save, Cancel, Don't Save (No here); 7 Apply,
// Don't Apply; 8 Apply, Cancel, Don't Apply; 9 Yes, Cancel, Yes to All, No (framework
// alerts only); anything else OK.
enum EAlertStyle : int {
    kAlertStyle_OK = 0,
    kAlertStyle_OKCancel = 1,
    kAlertStyle_YesNo = 2,
    kAlertStyle_YesCancelNo = 3,
    kAlertStyle_RetryCancel = 4,
    kAlertStyle_RetryAbortIgnore = 5,
    kAlertStyle_SaveCancelDontSave = 6,
    kAlertStyle_ApplyDontApply = 7,
    kAlertStyle_ApplyCancelDontApply = 8,
    kAlertStyle_YesCancelAllNo = 9,
};

enum EAlertIcon : int {
    kAlertIcon_None = 0,
    kAlertIcon_Note = 1,
    kAlertIcon_Info = 2,
    kAlertIcon_Caution = 3,
    kAlertIcon_Stop = 4
};

enum EAlertMode : int { kAlertMode_Modal = 0 };

extern const CObjID kAlert_OK;
extern const CObjID kAlert_Yes;
extern const CObjID kAlert_Retry;
extern const CObjID kAlert_Save;
extern const CObjID kAlert_Apply;
extern const CObjID kAlert_Cancel;
extern const CObjID kAlert_Abort;
extern const CObjID kAlert_Other;
extern const CObjID kAlert_No;
extern const CObjID kAlert_Ignore;
extern const CObjID kAlert_DontSave;
extern const CObjID kAlert_DontApply;
extern const CObjID kAlert_Other2;
extern const CObjID kAlert_All;
extern const CObjID kAlert_PromptEdit;
extern const CObjID kAlert_DoNotShowAgain;

// A style's buttons: label keys and result ids, default first; count 1 to 4.
struct CAlertButtons {
    int count = 0;
    const char* labels[4] = {};
    CObjID ids[4];
};
// forSystemAlert: style 6 says No for Don't Save and style 9 is OK only.
CAlertButtons AlertStyleButtons(EAlertStyle style, bool forSystemAlert);

class CSystemAlert {
public:
    CSystemAlert() = default;
    // Never throws: a failure answers kAlert_Cancel with a beep. The mode, id and
    // pointer are not used.
    CObjID Run(EAlertStyle style, EAlertIcon icon, EAlertMode mode, const CString& message, const CString& detail,
               const CString& title, CObjID id = CObjID(), void* data = nullptr);
};

// The reporter's alerts and beep through the system alert.
class CSystemAlertUI : public CAlertUI {
public:
    void Beep() override;
    void RunAlert(int style, int icon, int mode, const CString& message, const CString& detail,
                  const CString& title) override;
    // Installs the shared one unless another is installed.
    static void InstallIfNone();

    // The shared one installed for as long as the object lives, unless another was
    // installed before; the fallback comes back when it goes, unless another replaced it.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CAlertUI* installed_ = nullptr;
    };
};

} // namespace Kalvex
