/*
 * Keeps one shared tip window and its text. SetString measures the text, places a frame beside the
 * given rectangle, creates the window or moves the one it has, and displays it at once. The draw
 * handler reads the shared text instead of a captured copy, so one window can show one text after
 * another. Release destroys the window and clears the text but leaves the measurer set.
 */
#include "platform/ui/ToolTipWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Window.h"

namespace Native {

namespace {

struct Shared {
    std::unique_ptr<Window> window;
    std::string text;
    ToolTipWindow::Measurer measurer;
};

Shared& State()
{
    static Shared shared;
    return shared;
}

std::shared_ptr<const Font> TipFont()
{
    return Font::ToolTipsFontOfSize(ToolTipWindow::kTextFontSize);
}

Size LaidOutText(const std::string& text, double maxWidth)
{
    const auto font = TipFont();
    if (!font)
        return {};
    const Size s = GraphicsContext::TextBoundingSize(text, *font, maxWidth);
    // Rounded up so that the box is no smaller than the text: a width of 40.2 becomes 41.
    return {std::ceil(s.width), std::ceil(s.height)};
}

void DrawTip(GraphicsContext& context, const std::string& text)
{
    const double w = context.Width(), h = context.Height();
    context.SetFillColor(ToolTipWindow::BackgroundColor());
    context.FillRect({{0, 0}, {w, h}});
    context.SetFillColor(ToolTipWindow::FrameColor());
    context.FillRect({{0, 0}, {w, 1}});
    context.FillRect({{0, h - 1}, {w, 1}});
    context.FillRect({{0, 0}, {1, h}});
    context.FillRect({{w - 1, 0}, {1, h}});
    if (const auto font = TipFont()) {
        GraphicsContext::TextStyle style;
        style.font = font;
        // The insets, 6 at each side and 1 above and below, use up the 12 and 2 that Place adds,
        // which leaves the text the size it was measured at.
        context.DrawTextBox(text, style, GraphicsContext::kTextAlignNatural, {{6, 1}, {w - 12, h - 2}});
    }
}

} // namespace

Size ToolTipWindow::MeasureText(const std::string& text, double maxWidth)
{
    const Measurer& m = State().measurer;
    return m ? m(text, maxWidth) : LaidOutText(text, maxWidth);
}

void ToolTipWindow::SetMeasurer(Measurer measurer)
{
    State().measurer = std::move(measurer);
}

Rect ToolTipWindow::Place(Size text, const Rect& rect, int placement, const Rect& screen)
{
    const double w = text.width + 12, h = text.height + 2;
    const double x = rect.origin.x, y = rect.origin.y, width = rect.size.width, height = rect.size.height;
    const double cx = x + width / 2, cy = y + height / 2;
    Point p;
    switch (placement) {
    case kAbsoluteCenter:
        p = {cx - w / 2, cy - h / 2};
        break;
    case kAbove:
        // The y axis points up, so y + height is the rectangle's top edge and the tip stands on
        // it.
        p = {cx - w / 2, y + height};
        break;
    case kLeft:
        p = {x - w, cy - h / 2};
        break;
    case kRight:
        p = {x + width, cy - h / 2};
        break;
    // The default place, kBelow and unknown numbers all end here: centred under the rectangle.
    default:
        p = {cx - w / 2, y - h};
        break;
    }
    const double sx = screen.origin.x, sy = screen.origin.y, sw = screen.size.width, sh = screen.size.height;
    // A zero screen rectangle turns the clamping off.
    if (sw > 0 || sh > 0 || sx != 0 || sy != 0) {
        if (p.x < sx)
            p.x = sx + 2;
        // On a screen from 0 to 1000, a tip 100 wide at 950 hangs over by 50 and moves back 52 to
        // 898, leaving a gap of 2. This runs after the left-edge check, so for a tip wider than
        // the screen the right edge decides.
        if (p.x + w > sx + sw)
            p.x -= (p.x + w - (sx + sw)) + 2;
        if (p.y < sy)
            p.y = sy + 2;
        if (p.y + h > sy + sh)
            p.y -= (p.y + h - (sy + sh)) + 2;
    }
    return {p, {w, h}};
}

void ToolTipWindow::SetString(const std::string& text, const Rect& rect, int placement, const Rect& screen)
{
    Shared& s = State();
    const Rect frame = Place(MeasureText(text, kMaxTextWidth), rect, placement, screen);
    if (!s.window) {
        s.window = std::make_unique<Window>(frame);
        s.window->SetFloatingHelper(true);
        s.window->SetLevel(kStatusWindowLevel);
        // A tip that comes up under the pointer (kept on the screen, say) leaves the
        // pointer and its clicks to the window beneath: taking it would leave that
        // window, which takes the tip away.
        s.window->SetIgnoresMouseEvents(true);
        s.window->SetDrawHandler([](GraphicsContext& context, const Rect&) { DrawTip(context, State().text); });
    } else {
        s.window->SetFrame(frame);
    }
    // Stored before the window is shown, because the draw handler takes its text from here.
    s.text = text;
    s.window->OrderFront();
    s.window->Display();
}

Rect ToolTipWindow::TipFrame()
{
    const Shared& s = State();
    return s.window && s.window->IsVisible() ? s.window->Frame() : Rect();
}

void ToolTipWindow::Release()
{
    Shared& s = State();
    if (!s.window)
        return;
    s.window->OrderOut();
    s.window.reset();
    s.text.clear();
}

const Window* ToolTipWindow::Shown()
{
    const Shared& s = State();
    return s.window && s.window->IsVisible() ? s.window.get() : nullptr;
}

std::string ToolTipWindow::ShownText()
{
    return Shown() ? State().text : std::string();
}

} // namespace Native
