#pragma once
// The floating window of a tool tip: borderless, at the status level, shown in front
// without taking the focus; a light yellow background at opacity 0.9 with a frame
// in white 0.925, and the text in the small system font wrapped at 256 points. One
// exists while a tip is shown; each showing makes a fresh one. The pointer passes
// through it to the window beneath. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/GraphicsTypes.h"
#include "platform/system/Geometry.h"

namespace Native {

class Window;

class ToolTipWindow {
public:
    static constexpr double kOpacity = 0.9;
    static constexpr double kMaxTextWidth = 256;
    static constexpr double kTextFontSize = 11;
    // Places of the window beside the rectangle, as the framework numbers them.
    enum Placement : int { kDefault = 0, kAbsoluteCenter = 1, kAbove = 2, kBelow = 3, kLeft = 4, kRight = 5 };

    // Shows text beside rect (screen coordinates), clamped to screen unless it is a
    // zero rectangle.
    static void SetString(const std::string& text, const Rect& rect, int placement, const Rect& screen);
    // The shown window's frame; a zero rectangle when none is shown.
    static Rect TipFrame();
    // Orders the window out and forgets it.
    static void Release();
    // The shown window and its text, for those that list windows; null when none.
    static const Window* Shown();
    static std::string ShownText();

    // The window's frame for a text of the given size: 12 wider and 2 taller.
    static Rect Place(Size text, const Rect& rect, int placement, const Rect& screen);
    // The size of the text wrapped at a width; the default lays it out in the tip's font.
    using Measurer = std::function<Size(const std::string& text, double maxWidth)>;
    static void SetMeasurer(Measurer measurer);
    static Size MeasureText(const std::string& text, double maxWidth);

    static Color BackgroundColor() { return {1.0, 0.96, 0.76, 1.0}; }
    static Color FrameColor() { return {0.925, 0.925, 0.925, 1.0}; }
};

} // namespace Native
