#pragma once
// A failure found by a debugging check: a message and the source place. The
// texts are not copied; callers pass literals.
#include "framework/foundation/CException.h"

namespace Kalvex {

class CDebugError : public CException {
public:
    CDebugError() = default;
    CDebugError(const char* message, const char* file, int line) : message_(message), file_(file), line_(line) {}
    CDebugError(const CDebugError&) = default;
    CDebugError& operator=(const CDebugError&) = default;
    ~CDebugError() override;

    bool IsSilent() const override;
    bool ShowAlert() const override;
    void GetTask(CString& task) const override;
    void GetError(CString& error) const override;

    const char* Message() const { return message_; }
    const char* File() const { return file_; }
    int Line() const { return line_; }

private:
    const char* message_ = nullptr;
    const char* file_ = nullptr;
    int line_ = 0;
};

} // namespace Kalvex
