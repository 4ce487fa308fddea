// Theme frames and buttons in the stand-in's plain look: flat fills and one-pixel
// edges in the named colours, inside the rectangle the caller computed.
#include "platform/graphics/ColorList.h"
#include "platform/graphics/GraphicsContext.h"

namespace Native {

namespace {

// Builds an opaque gray unless an alpha is given; v is used for red, green and blue alike.
Color Gray(double v, double a = 1)
{
    return {v, v, v, a};
}

// Paints four strips of width w lying wholly inside r. The bottomRight pair goes on last, so it
// owns the two corners where the colours meet.
void Edges(GraphicsContext& c, const Rect& r, const Color& topLeft, const Color& bottomRight, double w = 1)
{
    const double x = r.origin.x, y = r.origin.y, rw = r.size.width, rh = r.size.height;
    // Written as a negated test so that a NaN size is turned away along with zero and negative
    // ones.
    if (!(rw > 0 && rh > 0))
        return;
    c.SetFillColor(topLeft);
    c.FillRect({{x, y}, {rw, w}});
    c.FillRect({{x, y}, {w, rh}});
    c.SetFillColor(bottomRight);
    c.FillRect({{x, y + rh - w}, {rw, w}});
    c.FillRect({{x + rw - w, y}, {w, rh}});
}

bool Inactive(unsigned int state)
{
    return state == 0 || state == 7 || state == 8;
}

} // namespace

// An unknown kind returns before the graphics state is saved, which keeps SaveGState and
// RestoreGState paired. The switch has a case for each kind from 1 to 9.
void GraphicsContext::DrawThemeFrame(const Rect& r, int kind, unsigned int state)
{
    if (kind < 1 || kind > 9)
        return;
    SaveGState();
    SetBlendMode(kBlendNormal);
    // Used by kind 4 alone: its first edge is gray 0.4 * 1 + 0.2 = 0.6, or 0.4 * 0.6 + 0.2 = 0.44
    // when Inactive holds.
    const double dim = Inactive(state) ? 0.6 : 1.0;
    switch (kind) {
    case 1: // focus ring
        Edges(*this, r, {0.12, 0.46, 0.89, 0.8}, {0.12, 0.46, 0.89, 0.8}, 2);
        break;
    case 2:
    case 5:
        Edges(*this, r, Gray(0.45), Gray(0.75));
        break;
    case 3: // placard
        SetFillColor(Gray(0.93));
        FillRect(r);
        Edges(*this, r, Gray(0.55), Gray(0.55));
        break;
    case 4: // well
        Edges(*this, r, Gray(0.4 * dim + 0.2), Gray(0.85));
        break;
    case 6:
    case 7: // group box
        Edges(*this, r, Gray(0.7, 0.8), Gray(0.7, 0.8));
        break;
    case 8: // separator: a line along the longer side
        SetFillColor(Gray(0.6));
        if (r.size.width >= r.size.height)
            FillRect({{r.origin.x, r.origin.y}, {r.size.width, 1}});
        else
            FillRect({{r.origin.x, r.origin.y}, {1, r.size.height}});
        break;
    case 9: // window frame
        Edges(*this, r, Gray(0.5), Gray(0.3));
        break;
    }
    RestoreGState();
}

void GraphicsContext::DrawThemeButton(const Rect& r, unsigned int kind, unsigned int value, unsigned int state)
{
    if (!(r.size.width > 0 && r.size.height > 0))
        return;
    SaveGState();
    SetBlendMode(kBlendNormal);
    const bool pressed = state == 2;
    // Narrower than Inactive: state 0 is drawn here as an ordinary button.
    const bool off = state == 7 || state == 8;
    SetFillColor(Gray(pressed ? 0.72 : off ? 0.9 : 0.96));
    FillRect(r);
    Edges(*this, r, Gray(off ? 0.75 : 0.55), Gray(off ? 0.75 : 0.45));
    // The pop-up button's arrow, and a mark for a set check or radio value.
    const double cx = r.origin.x + r.size.width - 8, cy = r.origin.y + r.size.height / 2;
    // These two kinds show the arrow whatever the value is. It is 7 units wide and 4.5 high,
    // centred 8 units in from the right edge.
    if (kind == 5 || kind == 4) {
        SetFillColor(Gray(off ? 0.6 : 0.2));
        BeginPath();
        MoveToPoint(cx - 3.5, cy - 2);
        AddLineToPoint(cx + 3.5, cy - 2);
        AddLineToPoint(cx, cy + 2.5);
        ClosePath();
        FillPath();
    } else if (value != 0) {
        SetFillColor(Gray(off ? 0.6 : 0.2));
        // The mark is a centred square with half the shorter side: a 100 by 20 button gets a 10 by
        // 10 mark at offset (45, 5).
        const double s = std::min(r.size.width, r.size.height) / 2;
        FillRect({{r.origin.x + r.size.width / 2 - s / 2, r.origin.y + r.size.height / 2 - s / 2}, {s, s}});
    }
    RestoreGState();
}

} // namespace Native
