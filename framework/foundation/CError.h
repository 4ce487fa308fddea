#pragma once
// A failure with texts of its own; also what a standard-library exception or
// another framework exception becomes at a catch boundary.
#include <exception>

#include "framework/foundation/CException.h"
#include "framework/foundation/CString.h"

namespace Kalvex {

class CError : public CException {
public:
    CError(bool silent = false, bool showAlert = true);
    CError(const char* error, bool silent = false, bool showAlert = true);
    CError(const CString& error, bool silent = false, bool showAlert = true);
    CError(const char* task, const char* error, bool silent, bool showAlert);
    CError(const CString& task, const CString& error, bool silent, bool showAlert);
    explicit CError(const std::exception& e); // the exception's own text is not used
    CError(const CString& task, const std::exception& e);
    explicit CError(const CException& e);
    CError(const CString& task, const CException& e);
    CError(const CError& other);
    CError& operator=(const CError& other);
    ~CError() override;

    bool IsSilent() const override;
    bool ShowAlert() const override;
    void GetTask(CString& task) const override;
    void SetTask(const CString& task) override;
    void GetError(CString& error) const override;
    void SetError(const CString& error) override;

private:
    CString task_;
    CString error_;
    bool silent_ = false;
    bool showAlert_ = true;
};

} // namespace Kalvex
