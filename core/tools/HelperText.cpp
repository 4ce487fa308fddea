#include "core/tools/HelperText.h"

namespace Tavolin {

namespace {

HelperText* sHelperText = nullptr;

} // namespace

HelperText::HelperText()
{
    sHelperText = this;
}

HelperText::~HelperText()
{
    if (sHelperText == this)
        sHelperText = nullptr;
}

HelperText* HelperText::Get()
{
    return sHelperText;
}

void HelperText::SetDefaultHelpText(EHelperText value)
{
    if (value == mDefaultHelpText)
        return;
    mDefaultHelpText = value;
    mCurrentHelpText = value;
    DoSetHelpText(value, nullptr);
}

void HelperText::SetTrackingHelpText(EHelperText value, std::list<std::wstring> const* parameters)
{
    if (parameters == nullptr && value == mCurrentHelpText)
        return;
    mCurrentHelpText = value;
    DoSetHelpText(value, parameters);
}

void HelperText::ClearTrackingHelpText()
{
    if (mCurrentHelpText == mDefaultHelpText)
        return;
    DoSetHelpText(mDefaultHelpText, nullptr);
    mCurrentHelpText = mDefaultHelpText;
}

} // namespace Tavolin
