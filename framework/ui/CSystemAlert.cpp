#include "framework/ui/CSystemAlert.h"

#include "framework/drawing/CCursor.h"
#include "framework/foundation/CAlertUI.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CProcess.h"
#include "platform/ui/Alert.h"

namespace Kalvex {

const CObjID kAlert_OK("Kalvex/Alert/Ok");
const CObjID kAlert_Yes = kAlert_OK;
const CObjID kAlert_Retry = kAlert_OK;
const CObjID kAlert_Save = kAlert_OK;
const CObjID kAlert_Apply = kAlert_OK;
const CObjID kAlert_Cancel("Kalvex/Alert/Cancel");
const CObjID kAlert_Abort = kAlert_Cancel;
const CObjID kAlert_Other("Kalvex/Alert/Other");
const CObjID kAlert_No = kAlert_Other;
const CObjID kAlert_Ignore = kAlert_Other;
const CObjID kAlert_DontSave = kAlert_Other;
const CObjID kAlert_DontApply = kAlert_Other;
const CObjID kAlert_Other2("Kalvex/Alert/Other2");
const CObjID kAlert_All = kAlert_Other2;
const CObjID kAlert_PromptEdit("Kalvex/Alert/Prompt");
const CObjID kAlert_DoNotShowAgain("Kalvex/Alert/DNSA");

namespace {
const char* const kOK = "$$$/Kalvex/SystemAlert/OK=OK";
const char* const kCancel = "$$$/Kalvex/SystemAlert/Cancel=Cancel";
const char* const kYes = "$$$/Kalvex/SystemAlert/Yes=Yes";
const char* const kNo = "$$$/Kalvex/SystemAlert/No=No";
const char* const kRetry = "$$$/Kalvex/SystemAlert/Retry=Retry";
const char* const kAbort = "$$$/Kalvex/SystemAlert/Abort=Abort";
const char* const kIgnore = "$$$/Kalvex/SystemAlert/Ignore=Ignore";
const char* const kSave = "$$$/Kalvex/SystemAlert/Save=Save";
const char* const kDontSave = "$$$/Kalvex/SystemAlert/DontSave=Don^}t Save";
const char* const kApply = "$$$/Kalvex/SystemAlert/Apply=Apply";
const char* const kDontApply = "$$$/Kalvex/SystemAlert/DontApply=Don^}t Apply";
const char* const kYesToAll = "$$$/Kalvex/SystemAlert/YesToAll=Yes to All";

CString Localized(const CString& text)
{
    CString copy(text);
    copy.ConvertTokstring();
    return copy;
}
} // namespace

CAlertButtons AlertStyleButtons(EAlertStyle style, bool forSystemAlert)
{
    CAlertButtons b;
    auto set = [&](std::initializer_list<std::pair<const char*, CObjID>> buttons) {
        for (const auto& [label, id] : buttons) {
            b.labels[b.count] = label;
            b.ids[b.count] = id;
            ++b.count;
        }
    };
    switch (style) {
    case kAlertStyle_OKCancel:
        set({{kOK, kAlert_OK}, {kCancel, kAlert_Cancel}});
        break;
    case kAlertStyle_YesNo:
        set({{kYes, kAlert_Yes}, {kNo, kAlert_No}});
        break;
    case kAlertStyle_YesCancelNo:
        set({{kYes, kAlert_Yes}, {kCancel, kAlert_Cancel}, {kNo, kAlert_No}});
        break;
    case kAlertStyle_RetryCancel:
        set({{kRetry, kAlert_Retry}, {kCancel, kAlert_Cancel}});
        break;
    case kAlertStyle_RetryAbortIgnore:
        set({{kRetry, kAlert_Retry}, {kAbort, kAlert_Abort}, {kIgnore, kAlert_Ignore}});
        break;
    case kAlertStyle_SaveCancelDontSave:
        set({{kSave, kAlert_Save}, {kCancel, kAlert_Cancel}, {forSystemAlert ? kNo : kDontSave, kAlert_DontSave}});
        break;
    case kAlertStyle_ApplyDontApply:
        set({{kApply, kAlert_Apply}, {kDontApply, kAlert_DontApply}});
        break;
    case kAlertStyle_ApplyCancelDontApply:
        set({{kApply, kAlert_Apply}, {kCancel, kAlert_Cancel}, {kDontApply, kAlert_DontApply}});
        break;
    case kAlertStyle_YesCancelAllNo:
        if (!forSystemAlert) {
            set({{kYes, kAlert_Yes}, {kCancel, kAlert_Cancel}, {kYesToAll, kAlert_All}, {kNo, kAlert_No}});
            break;
        }
        [[fallthrough]];
    default:
        set({{kOK, kAlert_OK}});
        break;
    }
    return b;
}

CObjID CSystemAlert::Run(EAlertStyle style, EAlertIcon icon, EAlertMode, const CString& message, const CString& detail,
                         const CString& title, CObjID, void*)
{
    const CProcess::Hooks& hooks = CProcess::GetHooks();
    bool modal = false;
    try {
        const CString messageText = Localized(message), detailText = Localized(detail), titleText = Localized(title);
        if (hooks.enterModalState)
            hooks.enterModalState();
        modal = true;
        const CAlertButtons buttons = AlertStyleButtons(style, true);
        Native::Alert alert;
        alert.SetMessageText(ToOSString(messageText));
        alert.SetInformativeText(ToOSString(detailText));
        for (int i = 0; i < buttons.count; ++i)
            alert.AddButtonWithTitle(ToOSString(Localized(CString(buttons.labels[i]))));
        alert.SetAlertStyle(icon == kAlertIcon_Info || icon == kAlertIcon_Caution ? Native::kWarningAlertStyle
                                : icon == kAlertIcon_Stop                         ? Native::kCriticalAlertStyle
                                                                                  : Native::kInformationalAlertStyle);
        if (!titleText.IsEmpty())
            alert.SetWindowTitle(ToOSString(titleText));
        // The cursor is only a courtesy: one that cannot be loaded does not stop the alert.
        try {
            ArrowCursor().Set();
        } catch (...) {}
        Native::Beep();
        const int answer = alert.RunModal() - Native::kAlertFirstButtonReturn;
        // Each button answers its own id, the second included (No, Don't Apply).
        const CObjID result = answer >= 0 && answer < buttons.count ? buttons.ids[answer] : kAlert_Cancel;
        modal = false;
        if (hooks.exitModalState)
            hooks.exitModalState();
        return result;
    } catch (...) {
        try {
            if (modal && hooks.exitModalState)
                hooks.exitModalState();
        } catch (...) {}
        Native::Beep();
        return kAlert_Cancel;
    }
}

void CSystemAlertUI::Beep()
{
    Native::Beep();
}

void CSystemAlertUI::RunAlert(int style, int icon, int mode, const CString& message, const CString& detail,
                              const CString& title)
{
    CSystemAlert().Run(EAlertStyle(style), EAlertIcon(icon), EAlertMode(mode), message, detail, title, kAlert_OK);
}

void CSystemAlertUI::InstallIfNone()
{
    static CSystemAlertUI ui;
    CAlertUI* current = CAlertUI::Get();
    CAlertUI::Install(nullptr);
    CAlertUI* fallback = CAlertUI::Get();
    CAlertUI::Install(current == fallback ? &ui : current);
}

CSystemAlertUI::Scope::Scope()
{
    CAlertUI* const before = CAlertUI::Get();
    InstallIfNone();
    if (CAlertUI::Get() != before)
        installed_ = CAlertUI::Get();
}

CSystemAlertUI::Scope::~Scope()
{
    if (installed_ && CAlertUI::Get() == installed_)
        CAlertUI::Install(nullptr);
}

} // namespace Kalvex
