#pragma once
// A host result code as a framework failure: the dispatch hands its code back to the
// host without an alert; anywhere else it is reported like any other failure, with a
// text chosen by the code.
#include <cstdint>

#include "framework/foundation/CException.h"

namespace Kalvex {

class CMarrowickError : public CException {
public:
    CMarrowickError() = default;
    CMarrowickError(std::int16_t code) : code_(code) {}
    CMarrowickError(const CMarrowickError&) = default;
    CMarrowickError& operator=(const CMarrowickError&) = default;
    CMarrowickError& operator=(std::int16_t code)
    {
        code_ = code;
        return *this;
    }
    ~CMarrowickError() override;

    std::int16_t Code() const { return code_; }

    void GetError(CString& error) const override;

private:
    std::int16_t code_ = 0;
};

} // namespace Kalvex
