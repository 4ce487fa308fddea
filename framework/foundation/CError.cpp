/*
 * Holds the texts and flags of a failure as its own copies, so they outlive the exception they
 * were taken from. What GetTask and GetError return is exactly what was stored, without the
 * defaults of the base class.
 */
#include "framework/foundation/CError.h"

namespace Kalvex {

CError::CError(bool silent, bool showAlert) : silent_(silent), showAlert_(showAlert) {}
CError::CError(const char* error, bool silent, bool showAlert) : error_(error), silent_(silent), showAlert_(showAlert)
{}
CError::CError(const CString& error, bool silent, bool showAlert)
    : error_(error), silent_(silent), showAlert_(showAlert)
{}
// Both flags must be given: with two literals alone, the second pointer would convert to bool and
// be taken as the silent flag of the one-text constructor.
CError::CError(const char* task, const char* error, bool silent, bool showAlert)
    : task_(task), error_(error), silent_(silent), showAlert_(showAlert)
{}
CError::CError(const CString& task, const CString& error, bool silent, bool showAlert)
    : task_(task), error_(error), silent_(silent), showAlert_(showAlert)
{}
CError::CError(const std::exception&) {}
CError::CError(const CString& task, const std::exception&) : task_(task) {}

CError::CError(const CException& e)
{
    // Task and Error dispatch to the overrides of the caught exception, so its own texts are kept
    // although its type is lost.
    task_ = e.Task();
    error_ = e.Error();
    silent_ = e.IsSilent();
    showAlert_ = e.ShowAlert();
}

CError::CError(const CString& task, const CException& e) : task_(task)
{
    error_ = e.Error();
    silent_ = e.IsSilent();
    showAlert_ = e.ShowAlert();
}

CError::CError(const CError& other) = default;

CError& CError::operator=(const CError& other)
{
    if (this != &other) {
        task_ = other.task_;
        error_ = other.error_;
        silent_ = other.silent_;
        showAlert_ = other.showAlert_;
    }
    return *this;
}

CError::~CError() = default;

bool CError::IsSilent() const
{
    return silent_;
}
bool CError::ShowAlert() const
{
    return showAlert_;
}
void CError::GetTask(CString& task) const
{
    task = task_;
}
void CError::SetTask(const CString& task)
{
    task_ = task;
}
void CError::GetError(CString& error) const
{
    error = error_;
}
void CError::SetError(const CString& error)
{
    error_ = error;
}

} // namespace Kalvex
