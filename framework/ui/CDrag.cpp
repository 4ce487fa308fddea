#include "framework/ui/CDrag.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CMessenger.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CDesktopPort.h"
#include "framework/ui/CDrop.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWindow.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/ui/DragOutline.h"
#include "platform/ui/DragSession.h"
#include "platform/ui/Event.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"

namespace Kalvex {

namespace {

// An image over its own pixels, drawn by draw into a cleared bitmap of that size.
std::shared_ptr<Native::Image> DrawnImage(int w, int h, const std::function<void(Native::GraphicsContext&)>& draw)
{
    auto pixels = std::make_shared<std::vector<std::uint8_t>>(std::size_t(w) * std::size_t(h) * 4, 0);
    auto context = Native::GraphicsContext::MakeBitmap(pixels->data(), pixels->size(), w, h, 8, 32, std::size_t(w) * 4,
                                                       Native::ColorSpace::RGB, Native::AlphaInfo::PremultipliedFirst);
    if (!context)
        return nullptr;
    draw(*context);
    context.reset();
    return Native::Image::Make(pixels->data(), pixels->size(), w, h, 8, 32, std::size_t(w) * 4, Native::ColorSpace::RGB,
                               Native::AlphaInfo::PremultipliedFirst, false,
                               std::shared_ptr<const void>(pixels, pixels->data()));
}

} // namespace

CDrag::CDrag(CView* source, CFlags<unsigned int> options)
    : CTracker(CFlags<unsigned int>(0u), source ? source->GetContext() : nullptr), source_(source), flags_(kNativeDrag)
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

bool CDrag::Drag(const CMouseClick& click, const CPointD& minDrag)
{
    showCount_ = 0;
    minimum_ = minDrag;
    ResetOutcome();
    flags_.Clear(kDragging);
    Track(click);
    return flags_.IsSet(kDragging);
}

void CDrag::TrackInitialize()
{
    if (!IsNative())
        outlinePort_ = std::make_unique<CDesktopPort>();
}

bool CDrag::TrackBegin()
{
    const bool immediate = StartsAtOnce(minimum_);
    if (region_.IsEmpty()) {
        const CPointD p = GetStartClick().GetPosition();
        const int x = int(std::floor(p.h)), y = int(std::floor(p.v));
        CRegion::DifferenceF(CRegion(CRectL(x - 16, y - 16, x + 17, y + 17)),
                             CRegion(CRectL(x - 14, y - 14, x + 15, y + 15)), region_);
    }
    dropView_ = nullptr;
    if (!immediate) {
        flags_.Clear(kDragging);
        return true;
    }
    flags_.Set(kDragging);
    if (IsNative()) {
        DoSystemDrag();
        return false;
    }
    HandleDrag();
    return true;
}

bool CDrag::TrackChange(bool, bool)
{
    if (!flags_.IsSet(kDragging)) {
        if (!PastMinimum(GetStartClick().GetPosition(), GetCurrentState().GetPosition(), minimum_))
            return true;
        flags_.Set(kDragging);
        if (IsNative()) {
            DoSystemDrag();
            return false;
        }
    }
    if (IsNative())
        return false;
    HandleDrag();
    return true;
}

void CDrag::TrackEnd(bool cancelled)
{
    if (IsNative())
        return;
    if (showCount_ > 0) {
        showCount_ = 0;
        EraseDragGraphic(GetCurrentState().GetPosition());
    }
    if (flags_.IsSet(kDragging)) {
        CDrop drop(this, GetCurrentState());
        if (!cancelled) {
            if (dropView_)
                dropView_->DragDrop(drop);
            else
                NullDrop();
        } else if (dropView_) {
            dropView_->DragLeave(drop);
        }
    }
    if (showCount_ > 0) {
        showCount_ = 0;
        EraseDragGraphic(GetCurrentState().GetPosition());
    }
}

void CDrag::TrackDispose()
{
    outline_.reset();
    outlinePort_.reset();
}

void CDrag::SetDragRegion(const CRegion& r)
{
    HideDrag();
    region_ = r;
    ShowDrag();
}

void CDrag::ShowDrag()
{
    if (IsNative())
        return;
    if (showCount_++ == 0)
        DrawDragGraphic(GetCurrentState().GetPosition());
}

void CDrag::HideDrag()
{
    if (IsNative())
        return;
    if (showCount_-- == 1)
        EraseDragGraphic(GetCurrentState().GetPosition());
}

void CDrag::DrawDragGraphic(const CPointD& p)
{
    if (!outlinePort_)
        return;
    const CPointD start = GetStartClick().GetPosition();
    const CPointL offset(int(std::floor(p.h - start.h)), int(std::floor(p.v - start.v)));
    if (!outlinePort_->GetOSPort()) {
        // Drawing again where it shows takes it away, as inverting twice would.
        if (outline_ && outline_->IsShown() && offset == outlineOffset_)
            outline_->Hide();
        else
            ShowOutline(offset);
        return;
    }
    CRegion r(region_);
    r.Offset(offset.h, offset.v);
    outlinePort_->GlobalToDraw(r);
    // Inverting twice restores the screen, so erasing draws the same again.
    outlinePort_->FillRegion(r, CDrawTools::Get()->Brush_Invert50());
    outlinePort_->FlushPortBuffer();
}

void CDrag::ShowOutline(const CPointL& offset)
{
    CRegion r(region_);
    r.Offset(offset.h, offset.v);
    const int count = r.GetCGRects(nullptr, 0);
    std::vector<Native::Rect> bands(count > 0 ? std::size_t(count) : 0);
    if (count > 0)
        r.GetCGRects(bands.data(), count);
    std::vector<Native::Rect> screen;
    for (const Native::Rect& b : bands) {
        const CRectL global(int(b.origin.x), int(b.origin.y), int(b.origin.x + b.size.width),
                            int(b.origin.y + b.size.height));
        screen.push_back(TranslateFlippedCRectToUnflippedNSRect(global));
    }
    if (!outline_)
        outline_ = std::make_unique<Native::DragOutline>();
    outline_->Show(screen);
    outlineOffset_ = offset;
}

void CDrag::MoveDragGraphic(const CPointD& from, const CPointD& to)
{
    // A window of its own is only moved: no moment without the outline.
    if (outlinePort_ && !outlinePort_->GetOSPort() && outline_ && outline_->IsShown()) {
        const CPointD start = GetStartClick().GetPosition();
        ShowOutline(CPointL(int(std::floor(to.h - start.h)), int(std::floor(to.v - start.v))));
        return;
    }
    EraseDragGraphic(from);
    DrawDragGraphic(to);
}

const Native::Window* CDrag::OutlineWindow() const
{
    return outline_ ? outline_->OutlineWindow() : nullptr;
}

void CDrag::HandleDrag()
{
    const CPointD at = GetCurrentState().GetPosition();
    CView* target = nullptr;
    if (CWindow* window = CWindow::WindowFromPoint(at)) {
        CPointD local = at;
        window->GlobalToLocal(local);
        target = window->FindViewByLocation(local);
    }
    CDrop drop(this, GetCurrentState());
    if (showCount_ <= 0)
        DrawDragGraphic(at);
    else
        MoveDragGraphic(GetPreviousState().GetPosition(), at);
    showCount_ = 1;
    CView* t = target ? target->DragTarget(drop) : nullptr;
    // The outline is off the screen while a target draws.
    auto hidden = [this](const std::function<void()>& call) {
        HideDrag();
        call();
        ShowDrag();
    };
    if (t == dropView_) {
        if (t)
            hidden([&] { t->DragMove(drop); });
        return;
    }
    if (dropView_)
        hidden([&] { dropView_->DragLeave(drop); });
    dropView_ = t;
    if (t)
        hidden([&] {
            t->DragEnter(drop);
            t->DragMove(drop);
        });
}

void CDrag::DoSystemDrag()
{
    ReleaseMouseCapture();
    CMessenger* focus = CMessenger::Bullseye();
    auto* window = focus ? static_cast<Native::Window*>(focus->OSWindowTarget()) : nullptr;
    if (!window)
        return;
    const Native::Point screen = TranslateFlippedFloatPointToUnflippedNSPoint(GetStartClick().GetPosition());
    const Native::Point base = window->ConvertScreenToBase(screen);
    const Native::Point content{base.x, window->ContentRect().size.height - base.y};
    if (!image_) {
        const CRectL b = region_.GetBounds();
        const int w = b.right - b.left, h = b.bottom - b.top;
        if (w > 0 && h > 0)
            image_ = DrawnImage(w, h, [w, h](Native::GraphicsContext& g) {
                g.SetStrokeColor(Native::Color{0.5, 0.5, 0.5, 1});
                g.SetLineWidth(5.0);
                g.StrokeRect({{0, 0}, {double(w), double(h)}});
                g.SetLineWidth(1.0);
            });
        if (!image_)
            image_ = DrawnImage(1, 1, [](Native::GraphicsContext&) {});
    }
    const double width = image_ ? image_->Width() : 1, height = image_ ? image_->Height() : 1;
    Native::Event down;
    down.type = Native::EventType::LeftMouseDown;
    down.location = base;
    down.windowNumber = window->Number();
    down.clickCount = 1;
    const Native::Point at{content.x - width * 0.5 + imageOffset_.h, content.y + height * 0.5 + imageOffset_.v};
    Native::DragSession::Run(*window, image_.get(), at, Native::Size{0, 0}, down, Native::Pasteboard::kDrag, true);
}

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
    Current() = endState_;
    Previous() = endState_;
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
