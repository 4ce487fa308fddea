/*
 * Supplies the answers of a failure that overrides nothing. Task and Error go through the virtual
 * GetTask and GetError, so a subclass overrides just those two; the setters drop their text unless
 * a subclass stores it.
 */
#include "framework/foundation/CException.h"

#include "framework/foundation/CString.h"

namespace Kalvex {

CException::~CException() = default;

bool CException::IsSilent() const
{
    return false;
}
bool CException::ShowAlert() const
{
    return true;
}

CString CException::Task() const
{
    CString task;
    GetTask(task);
    return task;
}

void CException::GetTask(CString& task) const
{
    task = "$$$/Kalvex/Exception/Task=The operation could not be completed.";
}

void CException::SetTask(const CString&) {}

CString CException::Error() const
{
    CString error;
    GetError(error);
    return error;
}

void CException::GetError(CString& error) const
{
    error.Clear();
}

void CException::SetError(const CString&) {}

} // namespace Kalvex
