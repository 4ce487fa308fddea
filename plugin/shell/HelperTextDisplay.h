#pragma once
// How the options bar shows the core's help texts: the localised text of the value
// with its arguments in place, in the dialog's help line and in the line's tip.
#include <list>
#include <string>

#include "core/tools/EHelperText.h"
#include "framework/foundation/CObjID.h"
#include "framework/foundation/CString.h"

namespace Kalvex {
class CView;
}

namespace Tavolin {

// The help line's id: a static text under the options bar's second ancestor.
extern const Kalvex::CObjID kHelpTextID;
// The text of the tip given to a help line that has none, until the first help text.
extern const char kHelpTipHolder[];

// The localised text of the value (empty for 0 and values outside the table) with
// argument i, in list order, in place of "^i".
Kalvex::CString HelperTextFor(EHelperText value, std::list<std::wstring> const* arguments);

// Shows the text in the help line found from the options bar and in the line's tip
// (a general tip is added to a line without one). Nothing without a help line.
void ShowHelperText(Kalvex::CView& optionsBar, EHelperText value, std::list<std::wstring> const* arguments);

} // namespace Tavolin
