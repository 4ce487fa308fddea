#pragma once
// Shows the host's colour picker through its colour-services procedure. The
// shell tells the core how to reach that procedure; until it does (and in
// tests that install their own) there is no picker.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/images/ImagePixel.h"

namespace Tavolin {

// The host's 56-byte request block, field by field at the host's offsets.
struct ColorServicesRequest {
    std::int32_t infoSize = 56;
    std::int16_t selector = 0; // 0: choose a colour
    std::int16_t sourceSpace = 0; // 0: RGB
    std::int16_t resultSpace = 0; // 0: RGB
    std::uint8_t resultGamutFlag = 0; // set by the host
    std::uint8_t resultInGamut = 0; // set by the host
    std::uint8_t unused[4] = {};
    void* reservedSourceInfo = nullptr;
    void* reservedResultInfo = nullptr;
    std::uint16_t components[4] = {};
    void* reserved = nullptr;
    void* prompt = nullptr; // no prompt text
};

static_assert(sizeof(void*) == 8, "the request block layout is that of a 64-bit host");
static_assert(sizeof(ColorServicesRequest) == 56);
static_assert(offsetof(ColorServicesRequest, selector) == 4);
static_assert(offsetof(ColorServicesRequest, resultGamutFlag) == 10);
static_assert(offsetof(ColorServicesRequest, reservedSourceInfo) == 16);
static_assert(offsetof(ColorServicesRequest, components) == 32);
static_assert(offsetof(ColorServicesRequest, reserved) == 40);
static_assert(offsetof(ColorServicesRequest, prompt) == 48);

// The procedure answers 0 when the user chose a colour.
using ColorServicesProc = std::function<std::int16_t(ColorServicesRequest* request)>;

// Installs how the picker finds the host's procedure at the moment it is asked;
// the source returns an empty procedure when there is none. An empty source
// means no host.
void SetColorServicesSource(std::function<ColorServicesProc()> source);

// True when the user chose a colour: R, G and B of the argument are replaced,
// the flag byte stays. False on cancel, host failure or no host; the colour is
// then unchanged.
bool ColorPicker(RGBColor& colour);

} // namespace Tavolin
