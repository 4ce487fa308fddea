#pragma once
// An operating-system result code as a framework failure, and the throw helpers
// that turn each pattern of platform failure into one. A helper throws only when
// its test fires. The D forms first write a line to the debug log.
#include "framework/foundation/CException.h"

namespace Kalvex {

class CSystemError : public CException {
public:
    CSystemError() = default;
    CSystemError(int code) : code_(code) {}
    CSystemError(const CSystemError&) = default;
    CSystemError& operator=(const CSystemError&) = default;
    CSystemError& operator=(int code)
    {
        code_ = code;
        return *this;
    }
    ~CSystemError() override;

    int Code() const { return code_; }

    bool IsSilent() const override;
    bool ShowAlert() const override;
    void GetError(CString& error) const override;

private:
    int code_ = 0;
};

// A non-zero code.
void RSThrow(int code);
// A null pointer: -108, not enough memory.
void RSThrowNull(const void* p);
// A null pointer from the memory manager: its last error, or -108.
void RSThrowMemNull(const void* p);
// A null resource: the resource manager's last error, or -192.
void RSThrowResNull(const void* p);
// A negative resource result: the resource manager's last error, or -193.
void RSThrowResNeg(short value);
// Accepts its argument and never throws.
void RSThrowQDNull(const void* p);

void DSThrow(int code, const char* file, int line);
void DSThrowNull(const void* p, const char* file, int line);
void DSThrowMemNull(const void* p, const char* file, int line);
void DSThrowResNull(const void* p, const char* file, int line);
void DSThrowResNeg(short value, const char* file, int line);
void DSThrowQDNull(const void* p, const char* file, int line);

// The resource manager's last result, which the resource layer reports here
// (0 for success).
short ResError();
void SetResError(short code);

} // namespace Kalvex
