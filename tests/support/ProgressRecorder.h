#pragma once
// A progress display for tests: installs itself for its lifetime, records what
// the root scopes show and whether they dim OK and Cancel, and runs on a clock
// the test advances by hand.

#include <cstdint>
#include <vector>

#include "core/images/PlatformProgress.h"

namespace support {

class ProgressRecorder : public Tavolin::PlatformProgress::Display {
public:
    explicit ProgressRecorder(bool hasBar = true) : hasBar_(hasBar) { Tavolin::PlatformProgress::SetDisplay(this); }
    ~ProgressRecorder() override { Tavolin::PlatformProgress::SetDisplay(nullptr); }
    ProgressRecorder(ProgressRecorder const&) = delete;
    ProgressRecorder& operator=(ProgressRecorder const&) = delete;

    std::uint32_t Now() override { return now; }
    bool ShowProgress(double value) override
    {
        if (hasBar_)
            shown.push_back(value);
        return hasBar_;
    }
    void DimOKCancel(bool dim) override { dims.push_back(dim); }

    std::uint32_t now = 5000; // milliseconds
    std::vector<double> shown;
    std::vector<bool> dims; // one entry per DimOKCancel call

private:
    bool hasBar_;
};

} // namespace support
