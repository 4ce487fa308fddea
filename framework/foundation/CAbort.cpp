/*
 * Answers the questions of the exception interface for a cancelled operation: two flags fixed at
 * construction, and localisable keys for the task and error texts.
 */
#include "framework/foundation/CAbort.h"

#include "framework/foundation/CString.h"

namespace Kalvex {

CAbort::~CAbort() = default;
bool CAbort::IsSilent() const
{
    return silent_;
}
bool CAbort::ShowAlert() const
{
    return showAlert_;
}
void CAbort::GetTask(CString& task) const
{
    task = "$$$/Kalvex/Abort/Task=The operation was not completed.";
}
void CAbort::GetError(CString& error) const
{
    error = "$$$/Kalvex/Abort/Error=The operation has been canceled.";
}

} // namespace Kalvex
