/*
 * Decides when the help line has to change and leaves the showing to the derived class through
 * DoSetHelpText. A default text and a current text are remembered; a tracking text replaces only
 * the current one, so clearing it can return to the default.
 */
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
    // An older instance that dies after a newer one was built must not unregister the newer one.
    if (sHelperText == this)
        sHelperText = nullptr;
}

HelperText* HelperText::Get()
{
    return sHelperText;
}

void HelperText::SetDefaultHelpText(EHelperText value)
{
    // Compared with the default, not with the text shown, so repeating the same default leaves a
    // tracking text in place.
    if (value == defaultHelpText_)
        return;
    defaultHelpText_ = value;
    currentHelpText_ = value;
    DoSetHelpText(value, nullptr);
}

void HelperText::SetTrackingHelpText(EHelperText value, std::list<std::wstring> const* parameters)
{
    // Parameters can differ while the value stays the same, as during a resize, so a call with
    // parameters is never skipped.
    if (parameters == nullptr && value == currentHelpText_)
        return;
    currentHelpText_ = value;
    DoSetHelpText(value, parameters);
}

void HelperText::ClearTrackingHelpText()
{
    if (currentHelpText_ == defaultHelpText_)
        return;
    DoSetHelpText(defaultHelpText_, nullptr);
    currentHelpText_ = defaultHelpText_;
}

} // namespace Tavolin
