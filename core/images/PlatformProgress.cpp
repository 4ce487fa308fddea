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

PlatformProgress::PlatformProgress() : mScale(1.0), mOffset(0), mParent(nullptr), mStart(Now())
{
    SetProgress(0.0);
}

PlatformProgress::PlatformProgress(PlatformProgress* parent, double span)
    : mScale(span), mOffset(parent != nullptr ? parent->mValue : 0), mParent(parent), mStart(Now())
{
    SetProgress(0.0);
}

PlatformProgress::~PlatformProgress()
{
    try {
        SetProgress(1.0);
        if (mDimmed && gDisplay != nullptr)
            gDisplay->DimOKCancel(false);
    } catch (...) {
        // A display that fails cannot stop the unwinding of an operation.
    }
}

void PlatformProgress::SetProgress(double v)
{
    double old = mValue;
    mValue = v;
    if (mParent != nullptr) {
        mParent->SetProgress(v * mScale + mOffset);
        return;
    }
    if (WholePercent(old) == WholePercent(v) || gDisplay == nullptr)
        return;
    if (!gDisplay->ShowProgress(v))
        return;
    if (!mDimmed && static_cast<std::uint32_t>(Now() - mStart) >= 1001u) {
        mDimmed = true;
        gDisplay->DimOKCancel(true);
    }
}

} // namespace Tavolin
