#pragma once
// A record in the manner of a classic pen state: two colours, two patterns, pen
// position and size, blend mode and text settings. Applying it to a port sets the
// stroke colour from the foreground, the fill colour from the background and the
// blend mode. One made on a port with restore applies itself to that port when it
// ends; its copies never do.
#include <cstdint>

#include "framework/drawing/CColor.h"
#include "framework/drawing/CTexture.h"

namespace Native {
class GraphicsContext;
}

namespace Kalvex {

class CSystemPort;

class CDrawState {
public:
    CDrawState();
    CDrawState(CSystemPort& port, bool restore);
    CDrawState(const CDrawState& other);
    CDrawState& operator=(const CDrawState& other);
    ~CDrawState();

    // Asks the port for its context and reads nothing from it.
    void Record(const CSystemPort& port);
    Native::GraphicsContext* Apply(CSystemPort& port) const;

    CSystemPort* port = nullptr;
    std::uint32_t flags = 0; // bit 0: apply to the port at the end
    void* reserved1 = nullptr;
    void* reserved2 = nullptr;
    Pattern pattern1;
    Pattern pattern2;
    RGBColor foreground;
    RGBColor background;
    std::int16_t penH = 0, penV = 0;
    std::int16_t penSizeH = 1, penSizeV = 1;
    std::int32_t blendMode = 17;
    std::int16_t fontNumber = 0;
    std::int16_t textSize = 12;
    std::uint8_t textFace = 0;
    std::int32_t textMode = 0;

private:
    void CopyFields(const CDrawState& other);
};

} // namespace Kalvex
