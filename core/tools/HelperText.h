#pragma once
// The one line of help in the options bar: a default text that follows the
// current tool and a tracking text that trackers show while the mouse is over
// something they would act on or while they drag. The options bar derives from
// it and shows the texts; the core only chooses them. The newest instance is
// the one Get() returns.
#include "core/tools/EHelperText.h"

#include <list>
#include <string>

namespace Tavolin {

class HelperText {
public:
    HelperText();
    HelperText(HelperText const&) = delete;
    HelperText& operator=(HelperText const&) = delete;
    virtual ~HelperText();

    // The instance; null before the first construction and after it died.
    static HelperText* Get();

    // On a change of default, shows it (also over a tracking text).
    void SetDefaultHelpText(EHelperText value);
    // Shows the value when it differs from the one shown, and shows
    // parameters every time they are given.
    void SetTrackingHelpText(EHelperText value, std::list<std::wstring> const* parameters);
    // Back to the default when a tracking text is shown.
    void ClearTrackingHelpText();

    EHelperText GetDefaultHelpText() const { return defaultHelpText_; }
    EHelperText GetCurrentHelpText() const { return currentHelpText_; }

protected:
    // Shows the text of the value with its parameters (none when null).
    virtual void DoSetHelpText(EHelperText value, std::list<std::wstring> const* parameters) = 0;

private:
    EHelperText defaultHelpText_ = kHelpNone;
    EHelperText currentHelpText_ = kHelpNone;
};

} // namespace Tavolin
