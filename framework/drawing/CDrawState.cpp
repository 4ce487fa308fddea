/*
 * Holds a set of drawing settings and puts two colours and the blend mode into a port's graphics
 * context; the pen, pattern and text fields are copied along but not applied. A state made with
 * restore keeps a pointer to its port for use in the destructor, so that port must outlive it.
 */
#include "framework/drawing/CDrawState.h"

#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/NativeColors.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {

CDrawState::CDrawState() : foreground(MakeOSColor(0, 0, 0)), background(MakeOSColor(255, 255, 255))
{
    for (unsigned char& b : pattern1.pat)
        b = 0xFF;
}

CDrawState::CDrawState(CSystemPort& p, bool restore) : CDrawState()
{
    port = &p;
    flags = restore ? 1u : 0u;
    Record(p);
}

CDrawState::CDrawState(const CDrawState& other)
{
    CopyFields(other);
}

CDrawState& CDrawState::operator=(const CDrawState& other)
{
    if (this != &other)
        CopyFields(other);
    return *this;
}

void CDrawState::CopyFields(const CDrawState& o)
{
    port = o.port;
    // Bit 0 is dropped, so flags 3 copies as 2. A restoring state that is assigned to loses its
    // own bit too.
    flags = o.flags & ~1u;
    reserved1 = nullptr;
    reserved2 = nullptr;
    pattern1 = o.pattern1;
    pattern2 = o.pattern2;
    foreground = o.foreground;
    background = o.background;
    penH = o.penH;
    penV = o.penV;
    penSizeH = o.penSizeH;
    penSizeV = o.penSizeV;
    blendMode = o.blendMode;
    fontNumber = o.fontNumber;
    textSize = o.textSize;
    textFace = o.textFace;
    textMode = o.textMode;
}

CDrawState::~CDrawState()
{
    if (!port || !(flags & 1u))
        return;
    // An exception leaving a destructor would end the program.
    try {
        Apply(*port);
    } catch (...) {}
}

void CDrawState::Record(const CSystemPort& p)
{
    p.GetOSPort();
}

Native::GraphicsContext* CDrawState::Apply(CSystemPort& p) const
{
    Native::GraphicsContext* os = p.GetOSPort();
    if (!os)
        return nullptr;
    ARGBColor c;
    RGBColorToARGBColor(foreground, c);
    os->SetStrokeColor(ARGBColorToNSColor(c));
    RGBColorToARGBColor(background, c);
    os->SetFillColor(ARGBColorToNSColor(c));
    os->SetBlendMode(blendMode);
    return os;
}

} // namespace Kalvex
