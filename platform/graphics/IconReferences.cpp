#include "platform/graphics/IconReferences.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace Native {

namespace {

// A reference: a system icon drawn from its type, or a picture.
struct IconReference {
    std::uint32_t type = 0;
    std::shared_ptr<const Image> image;
    int holders = 1;
    bool system = false;
};

// The system icons, made on first use and kept for the run.
IconReference* SystemIcon(std::uint32_t type)
{
    static IconReference note{kNoteIconType, nullptr, 1, true}, caution{kCautionIconType, nullptr, 1, true},
        stop{kStopIconType, nullptr, 1, true};
    switch (type) {
    case kNoteIconType:
        return &note;
    case kCautionIconType:
        return &caution;
    case kStopIconType:
        return &stop;
    default:
        return nullptr;
    }
}

// The references made and not yet freed; a pointer that is none of them or of the
// system icons is no reference and is ignored.
std::unordered_set<const void*>& Made()
{
    static auto* made = new std::unordered_set<const void*>;
    return *made;
}

IconReference* Of(const void* reference)
{
    if (!reference)
        return nullptr;
    for (std::uint32_t type : {kNoteIconType, kCautionIconType, kStopIconType})
        if (reference == SystemIcon(type))
            return SystemIcon(type);
    return Made().count(reference) ? const_cast<IconReference*>(static_cast<const IconReference*>(reference)) : nullptr;
}

Color Rgb(double r, double g, double b)
{
    return Color{r, g, b, 1.0};
}

// The alert icons, the project's own, on a 64-unit square with y downward: a blue disc
// with an "i" for a note, an amber triangle with an "!" for caution, a red octagon
// with a bar for stop.
void DrawSystemIcon(GraphicsContext& g, std::uint32_t type)
{
    const double n = 64;
    const Color white = Rgb(1, 1, 1);
    g.SetShouldAntialias(true);
    switch (type) {
    case kCautionIconType:
        g.BeginPath();
        g.MoveToPoint(n / 2, 3);
        g.AddLineToPoint(n - 3, n - 5);
        g.AddLineToPoint(3, n - 5);
        g.ClosePath();
        g.SetFillColor(Rgb(0.96, 0.72, 0.10));
        g.FillPath();
        g.SetFillColor(Rgb(0.1, 0.1, 0.1));
        g.FillRect({{n / 2 - 3, 20}, {6, 22}});
        g.FillRect({{n / 2 - 3, 47}, {6, 6}});
        break;
    case kStopIconType: {
        const double c = n * 0.29;
        g.BeginPath();
        g.MoveToPoint(c, 2);
        g.AddLineToPoint(n - c, 2);
        g.AddLineToPoint(n - 2, c);
        g.AddLineToPoint(n - 2, n - c);
        g.AddLineToPoint(n - c, n - 2);
        g.AddLineToPoint(c, n - 2);
        g.AddLineToPoint(2, n - c);
        g.AddLineToPoint(2, c);
        g.ClosePath();
        g.SetFillColor(Rgb(0.80, 0.12, 0.12));
        g.FillPath();
        g.SetFillColor(white);
        g.FillRect({{14, n / 2 - 5}, {n - 28, 10}});
        break;
    }
    default:
        g.SetFillColor(Rgb(0.16, 0.42, 0.80));
        g.FillEllipseInRect({{2, 2}, {n - 4, n - 4}});
        g.SetFillColor(white);
        g.FillEllipseInRect({{n / 2 - 4, 13}, {8, 8}});
        g.FillRect({{n / 2 - 4, 26}, {8, 24}});
        break;
    }
}

// The icon's size inside r: the largest square for a system icon, the picture's shape
// for a picture.
Size Fitted(const IconReference& icon, const Size& room)
{
    if (!icon.image || icon.image->Width() < 1 || icon.image->Height() < 1) {
        const double side = std::min(room.width, room.height);
        return {side, side};
    }
    const double sx = room.width / icon.image->Width(), sy = room.height / icon.image->Height();
    const double s = std::min(sx, sy);
    return {icon.image->Width() * s, icon.image->Height() * s};
}

// The icon's rectangle in r by the alignment; r's origin is its corner with the least
// coordinates, and "top" is the end of larger y in a y-up space.
Rect Placed(const Rect& r, const Size& s, int alignment)
{
    double x = r.origin.x + (r.size.width - s.width) / 2, y = r.origin.y + (r.size.height - s.height) / 2;
    switch (alignment & 12) {
    case 8:
        x = r.origin.x;
        break;
    case 12:
        x = r.origin.x + r.size.width - s.width;
        break;
    default:
        break;
    }
    switch (alignment & 3) {
    case 2:
        y = r.origin.y + r.size.height - s.height;
        break;
    case 3:
        y = r.origin.y;
        break;
    default:
        break;
    }
    return {{x, y}, s};
}

// The icon drawn at width x height device pixels, the top row first, dimmed to half
// opacity when asked; null when no bitmap can be had.
std::shared_ptr<Image> Rendered(const IconReference& icon, int width, int height, bool dimmed)
{
    auto pixels = std::make_shared<std::vector<std::uint8_t>>(std::size_t(width) * std::size_t(height) * 4, 0);
    auto g = GraphicsContext::MakeBitmap(pixels->data(), pixels->size(), width, height, 8, 32, std::size_t(width) * 4,
                                         ColorSpace::RGB, AlphaInfo::PremultipliedFirst);
    if (!g)
        return nullptr;
    // A picture is drawn with y upward, the art with y downward from the top row.
    if (g->IsFlipped() != !icon.image) {
        g->TranslateCTM(0, height);
        g->ScaleCTM(1, -1);
    }
    if (icon.image) {
        g->DrawImage({{0, 0}, {double(width), double(height)}}, *icon.image);
    } else {
        g->ScaleCTM(width / 64.0, height / 64.0);
        DrawSystemIcon(*g, icon.type);
    }
    g.reset();
    if (dimmed)
        for (std::uint8_t& byte : *pixels)
            byte = std::uint8_t(byte / 2);
    return Image::Make(pixels->data(), pixels->size(), width, height, 8, 32, std::size_t(width) * 4, ColorSpace::RGB,
                       AlphaInfo::PremultipliedFirst, true, std::shared_ptr<const void>(pixels, pixels->data()));
}

} // namespace

const void* GetIconRef(std::uint32_t type)
{
    IconReference* icon = SystemIcon(type);
    if (icon)
        ++icon->holders;
    return icon;
}

const void* MakeIconRef(std::shared_ptr<const Image> image)
{
    if (!image)
        return nullptr;
    auto* icon = new IconReference;
    icon->image = std::move(image);
    Made().insert(icon);
    return icon;
}

void AcquireIconRef(const void* reference)
{
    if (IconReference* icon = Of(reference))
        ++icon->holders;
}

void ReleaseIconRef(const void* reference)
{
    IconReference* icon = Of(reference);
    if (!icon || icon->holders <= 0)
        return;
    if (--icon->holders == 0 && !icon->system) {
        Made().erase(icon);
        delete icon;
    }
}

int IconRefCount(const void* reference)
{
    const IconReference* icon = Of(reference);
    return icon ? icon->holders : 0;
}

void GraphicsContext::PlotIconRef(const void* iconRef, const Rect& r, int alignment, int transform)
{
    const IconReference* icon = Of(iconRef);
    if (!icon || !(r.size.width > 0) || !(r.size.height > 0))
        return;
    const Rect at = Placed(r, Fitted(*icon, r.size), alignment);
    // Drawn at the device's pixels, so that a dense screen gets a sharp icon.
    const Rect device = GetUserSpaceToDeviceSpaceTransform().ApplyToRect(at);
    const int width = std::clamp(int(std::ceil(std::fabs(device.size.width) - 0.001)), 1, 1024);
    const int height = std::clamp(int(std::ceil(std::fabs(device.size.height) - 0.001)), 1, 1024);
    if (const std::shared_ptr<Image> picture = Rendered(*icon, width, height, transform == kIconTransformDimmed))
        DrawImage(at, *picture);
}

} // namespace Native
