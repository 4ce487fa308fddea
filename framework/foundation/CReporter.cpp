#include "framework/foundation/CReporter.h"

#include <exception>

#include "framework/foundation/CAlertUI.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CService.h"
#include "framework/foundation/CString.h"

namespace Kalvex {

CReporter::~CReporter() = default;

CReporter* CReporter::Get(bool create)
{
    static CServiceT<CReporter> holder;
    return holder.Get(create);
}

void CReporter::ReportError(const CException& e)
{
    try {
        if (e.IsSilent())
            return;
        if (!e.ShowAlert()) {
            CAlertUI::Get()->Beep();
            return;
        }
        CString task;
        CString error;
        e.GetTask(task);
        e.GetError(error);
        if (task.IsEmpty()) {
            task = error;
            error.Clear();
        }
        if (task.IsEmpty())
            task = "$$$/Kalvex/Reporter/Default=The operation could not be completed.";
        CString title("$$$/Kalvex/Reporter/Title=Error");
        // One OK button, the critical look, modal.
        CAlertUI::Get()->RunAlert(0, 4, 1, task, error, title);
    } catch (...) {
        // Nothing is left to report a failure of the report to.
    }
}

void CReporter::ReportUnknown()
{
    ReportError(CException());
}

void ReportCaughtException()
{
    try {
        try {
            throw;
        } catch (const CException& e) {
            CReporter::Get(true)->ReportError(e);
        } catch (const std::exception& e) {
            CReporter::Get(true)->ReportError(CError(e));
        } catch (...) {
            CReporter::Get(true)->ReportError(CException());
        }
    } catch (...) {
        try {
            if (CReporter* reporter = CReporter::Get(true))
                reporter->ReportUnknown();
        } catch (...) {}
    }
}

} // namespace Kalvex
