// The event script a headless or scripted run plays, on arbitrary text: steps within
// their ranges, or an error naming the line that quotes no control byte of the text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/ui/EventPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const Native::PlayStep& step : Native::ParseEventScript(text)) {
            if (step.line < 1)
                std::abort();
            if (step.kind == Native::PlayStep::Kind::Wait && !(step.seconds >= 0 && step.seconds <= 3600))
                std::abort();
            if (!std::isfinite(step.x) || !std::isfinite(step.y))
                std::abort();
            if (step.kind == Native::PlayStep::Kind::ColorPanel && !step.confirm
                && (step.rgb[0] | step.rgb[1] | step.rgb[2]) != 0)
                std::abort();
        }
    } catch (const std::invalid_argument& e) {
        const std::string why = e.what();
        if (why.rfind("event script line ", 0) != 0)
            std::abort();
        for (const char c : why)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                std::abort();
    }
    return 0;
}
