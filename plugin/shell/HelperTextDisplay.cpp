/*
 * Turns a help text value into localised text and puts it in the dialog's help line and that
 * line's tip. ShowHelperText finds the line by walking up from the options bar, makes sure it has
 * a tip, then gives both the string that HelperTextFor builds.
 */
#include "plugin/shell/HelperTextDisplay.h"

#include "core/tools/HelperTextTable.h"
#include "framework/controls/drawn/CStaticText.h"
#include "framework/controls/native/CTip.h"
#include "framework/ui/CView.h"

namespace Tavolin {

using namespace Kalvex;

const CObjID kHelpTextID("tavolin/help_text");
const char kHelpTipHolder[] = "$$$/Orthelion/help_text/no_not_localize=sizing holder";

namespace {

CStaticText* FindHelpLine(CView& optionsBar)
{
    CView* parent = optionsBar.GetParent();
    CView* grand = parent ? parent->GetParent() : nullptr;
    return grand ? dynamic_cast<CStaticText*>(grand->FindChildPane(kHelpTextID, true)) : nullptr;
}

CTip* FindLineTip(CStaticText& line)
{
    // The tip is looked up by the line's present state, so an enabled and a disabled line can give
    // different tips.
    return line.FindTip(line.IsAble() ? CTip::kTipEnabled : CTip::kTipDisabled, CTip::kTip);
}

} // namespace

CString HelperTextFor(EHelperText value, std::list<std::wstring> const* arguments)
{
    CString text(GetHelperTextKey(value));
    text.ConvertTokstring();
    if (arguments) {
        unsigned int i = 0;
        for (const std::wstring& argument : *arguments)
            text.ReplaceHatParam(i++, CString(argument));
    }
    return text;
}

void ShowHelperText(CView& optionsBar, EHelperText value, std::list<std::wstring> const* arguments)
{
    CStaticText* line = FindHelpLine(optionsBar);
    if (!line)
        return;
    CTip* tip = FindLineTip(*line);
    if (!tip) {
        line->AddTip(CString(kHelpTipHolder).ConvertTokstring(), CTip::kTip);
        // AddTip's result is not used; the second lookup fetches the tip and may still give null,
        // hence the test below.
        tip = FindLineTip(*line);
    }
    const CString text = HelperTextFor(value, arguments);
    line->SetText(text, false);
    if (tip)
        tip->text = text;
}

} // namespace Tavolin
