#include "core/images/PlatformProgress.h"

namespace Tavolin {

namespace {

PlatformProgress::Display* gDisplay = nullptr;

std::uint32_t Now()
{
    return gDisplay != nullptr ? gDisplay->Now() : 0;
}

// The whole percent as a 16-bit value; out-of-range fractions are pinned
// first so that the conversion is always defined.
std::int16_t WholePercent(double v)
{
    double p = v * 100;
    if (!(p > -32768.0))
        return -32768;
    if (p >= 32767.0)
        return 32767;
    return static_cast<std::int16_t>(p);
}

} // namespace

PlatformProgress::Display::~Display() = default;

void PlatformProgress::SetDisplay(Display* display)
{
    gDisplay = display;
}

PlatformProgress::PlatformProgress() : scale_(1.0), offset_(0), parent_(nullptr), start_(Now())
{
    SetProgress(0.0);
}

PlatformProgress::PlatformProgress(PlatformProgress* parent, double span)
    : scale_(span), offset_(parent != nullptr ? parent->value_ : 0), parent_(parent), start_(Now())
{
    SetProgress(0.0);
}

PlatformProgress::~PlatformProgress()
{
    try {
        SetProgress(1.0);
        if (dimmed_ && gDisplay != nullptr)
            gDisplay->DimOKCancel(false);
    } catch (...) {
        // A display that fails cannot stop the unwinding of an operation.
    }
}

void PlatformProgress::SetProgress(double v)
{
    double old = value_;
    value_ = v;
    if (parent_ != nullptr) {
        parent_->SetProgress(v * scale_ + offset_);
        return;
    }
    if (WholePercent(old) == WholePercent(v) || gDisplay == nullptr)
        return;
    if (!gDisplay->ShowProgress(v))
        return;
    if (!dimmed_ && static_cast<std::uint32_t>(Now() - start_) >= 1001u) {
        dimmed_ = true;
        gDisplay->DimOKCancel(true);
    }
}

} // namespace Tavolin
