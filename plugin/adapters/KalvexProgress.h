#pragma once
// What the core's root progress scopes report to while the editing dialog runs: the
// zoom strip's progress bar and the dialog's OK and Cancel buttons, on the framework's
// millisecond clock. Without a running dialog nothing is shown.
#include <cstdint>
#include <functional>

#include "core/images/PlatformProgress.h"

namespace Kalvex {
class CProgressBar;
} // namespace Kalvex

namespace Tavolin {

class KalvexProgressDisplay : public PlatformProgress::Display {
public:
    using BarSource = std::function<Kalvex::CProgressBar*()>;
    using Dimmer = std::function<void(bool)>;
    using Clock = std::function<std::uint32_t()>;

    // The running filter's progress bar and dialog.
    KalvexProgressDisplay();
    // For other owners and for tests; empty functions stand for none.
    KalvexProgressDisplay(BarSource bar, Dimmer dim, Clock clock);

    std::uint32_t Now() override;
    bool ShowProgress(double value) override;
    void DimOKCancel(bool dim) override;

private:
    BarSource bar_;
    Dimmer dim_;
    Clock clock_;
};

} // namespace Tavolin
