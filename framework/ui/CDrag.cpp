#include "framework/ui/CDrag.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/foundation/CString.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/CView.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Pasteboard.h"

namespace Kalvex {

CDrag::CDrag(CView* source, CFlags<unsigned int> options) : source_(source), flags_(kNativeDrag)
{
    if (options.IsSet(2))
        flags_.Set(kOption2);
    if (options.IsSet(4))
        flags_.Set(kCanMove);
    if (options.IsSet(8))
        flags_.Set(kCanCopy);
    if (options.IsSet(16))
        flags_.Set(kCanLink);
    if (options.IsSet(64))
        flags_.Set(kOption64);
}

CDrag::~CDrag() = default;

bool CDrag::PastMinimum(const CPointD& start, const CPointD& current, const CPointD& minimum)
{
    return !(std::fabs(current.h - start.h) < minimum.h && std::fabs(current.v - start.v) < minimum.v);
}

unsigned int CDrag::OperationMask() const
{
    return (CanCopy() ? 1u : 0u) | (CanLink() ? 2u : 0u) | (CanMove() ? 16u : 0u);
}

void CDrag::SetDragImage(const Native::Image* picture)
{
    image_.reset();
    if (!picture)
        return;
    const double f = source_ ? source_->GetBackingScaleFactor() : 1.0;
    const int w = int(picture->Width() / (f > 0 ? f : 1.0)), h = int(picture->Height() / (f > 0 ? f : 1.0));
    if (w <= 0 || h <= 0)
        return;
    auto pixels = std::make_shared<std::vector<std::uint8_t>>(std::size_t(w) * std::size_t(h) * 4, 0);
    auto context = Native::GraphicsContext::MakeBitmap(pixels->data(), pixels->size(), w, h, 8, 32, std::size_t(w) * 4,
                                                       Native::ColorSpace::RGB, Native::AlphaInfo::PremultipliedFirst);
    if (!context)
        return;
    context->DrawImage(Native::Rect{{0, 0}, {double(w), double(h)}}, *picture);
    context.reset();
    // Onto an empty image the picture shows at half its opacity.
    for (std::uint8_t& b : *pixels)
        b = std::uint8_t(b / 2);
    image_ = Native::Image::Make(pixels->data(), pixels->size(), w, h, 8, 32, std::size_t(w) * 4,
                                 Native::ColorSpace::RGB, Native::AlphaInfo::PremultipliedFirst, false,
                                 std::shared_ptr<const void>(pixels, pixels->data()));
}

bool CDrag::SetDraggingFilesForType(const std::list<CString>& paths, unsigned int kind)
{
    if (paths.empty())
        return false;
    Native::Pasteboard& board = Native::Pasteboard::WithName(Native::Pasteboard::kDrag);
    if (kind == 1) {
        const std::string url = Native::Pasteboard::FileURL(paths.front().GetUTF8String());
        if (url.empty())
            return false;
        board.DeclareTypes({Native::Pasteboard::kURLType});
        return board.SetURL(url);
    }
    if (kind != 0)
        return false;
    std::vector<std::string> list;
    for (const CString& p : paths) {
        std::string s = p.GetUTF8String();
        if (!s.empty())
            list.push_back(std::move(s));
    }
    if (list.empty())
        return false;
    board.DeclareTypes({Native::Pasteboard::kFilenamesType});
    return board.SetFilenames(list);
}

void CDrag::ClearAndPrepareFirstItem()
{
    Native::Pasteboard::WithName(Native::Pasteboard::kDrag).DeclareTypes({Native::Pasteboard::kFilenamesType});
}

void CDrag::DoDragEnded(CPointD end, unsigned int operation)
{
    const CKeyboardMod live = CKeyboard::Modifiers();
    CKeyboardMod mods = endState_.GetModifiers();
    if (live.Control())
        mods = CKeyboardMod(CKeyboardMod::kControl);
    if (live.Option())
        mods = CKeyboardMod(CKeyboardMod::kOption);
    if (live.Command())
        mods = CKeyboardMod(CKeyboardMod::kCommand);
    if (image_) {
        end.h += image_->Width() * 0.5;
        end.v += image_->Height() * 0.5;
    }
    endState_ = CMouseState(TranslateUnflippedNSPointToFlippedFloatPoint(Native::Point{end.h, end.v}), mods,
                            CSystemTime::Now());
    switch (operation) {
    case 1:
        dropped_ = true, operation_ = kOpCopy;
        break;
    case 2:
        dropped_ = true, operation_ = kOpLink;
        break;
    case 16:
        dropped_ = true, operation_ = kOpMove;
        break;
    case 32:
        dropped_ = true, operation_ = kOpDelete;
        DroppedOnTrash();
        break;
    default:
        dropped_ = false, operation_ = kOpNone;
        break;
    }
}

} // namespace Kalvex
