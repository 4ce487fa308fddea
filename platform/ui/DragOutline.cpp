/*
 * Turns screen rectangles into one window framed by their bounding box and shaped to them. Show
 * keeps rects_ in that window's coordinates; the draw handler, installed once together with the
 * window, reads rects_ at each drawing, so a later Show only replaces the list and the frame. Hide
 * orders the window out without destroying it, and the queries go by its visibility.
 */
#include "platform/ui/DragOutline.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Window.h"

namespace Native {

DragOutline::DragOutline() = default;

DragOutline::~DragOutline()
{
    if (window_)
        window_->OrderOut();
}

void DragOutline::Show(const std::vector<Rect>& rects)
{
    // Rectangles without area are dropped first, so that they neither stretch the bounding box nor
    // count as something to show.
    std::vector<Rect> kept;
    for (const Rect& r : rects)
        if (r.size.width > 0 && r.size.height > 0)
            kept.push_back(r);
    if (kept.empty()) {
        Hide();
        return;
    }
    double left = kept[0].origin.x, bottom = kept[0].origin.y;
    double right = left + kept[0].size.width, top = bottom + kept[0].size.height;
    for (const Rect& r : kept) {
        left = std::min(left, r.origin.x), bottom = std::min(bottom, r.origin.y);
        right = std::max(right, r.origin.x + r.size.width), top = std::max(top, r.origin.y + r.size.height);
    }
    rects_.clear();
    // With left at 100, rectangles at x 100 and 130 are kept at 0 and 30.
    for (const Rect& r : kept)
        rects_.push_back({{r.origin.x - left, r.origin.y - bottom}, r.size});
    const Rect frame{{left, bottom}, {right - left, top - bottom}};
    if (!window_) {
        window_ = std::make_unique<Window>(frame);
        window_->SetLevel(kStatusWindowLevel);
        window_->SetFloatingHelper(true);
        window_->SetIgnoresMouseEvents(true);
        window_->SetDrawHandler([this](GraphicsContext& g, const Rect&) {
            // Alternate points, counted from the window's corner, black and white.
            for (const Rect& r : rects_) {
                g.SetFillColor(Color::White());
                g.FillRect(r);
                g.SetFillColor(Color::Black());
                // The row's parity shifts its first black point: in a rectangle at 0, 0 row 0
                // blackens x 0, 2, 4 and row 1 blackens x 1, 3, 5.
                for (double y = std::floor(r.origin.y); y < r.origin.y + r.size.height; ++y)
                    for (double x = std::floor(r.origin.x) + std::fmod(std::fabs(y), 2.0);
                         x < r.origin.x + r.size.width; x += 2)
                        g.FillRect({{x, y}, {1, 1}});
            }
        });
    }
    window_->SetFrame(frame);
    window_->SetShape(rects_);
    if (!window_->IsVisible())
        window_->OrderFront();
    window_->SetNeedsDisplay();
    window_->DisplayIfNeeded();
}

// The window stays for the next showing, so that a moving outline is only moved.
void DragOutline::Hide()
{
    if (window_ && window_->IsVisible())
        window_->OrderOut();
}

bool DragOutline::IsShown() const
{
    return window_ && window_->IsVisible();
}

const Window* DragOutline::OutlineWindow() const
{
    return IsShown() ? window_.get() : nullptr;
}

} // namespace Native
