/*
 * Measures, draws and tracks a text label. The builder's Measure sizes a label from its layout
 * before it exists, while GetMinSize measures a live one and caches the result until a setter that
 * affects the size clears sizeValid_. Draw works on copies of the text and font, so trimming and
 * state colours never alter the stored ones. Hot keys and drags are passed to other panes, which
 * are looked up by id at each use instead of being held as pointers. A drag starts in Click, which
 * runs a tracker that reports back through the Track methods to the Scrub methods.
 */
#include "framework/controls/drawn/CStaticText.h"

#include <algorithm>

#include "framework/controls/drawn/CFramePane.h"
#include "framework/controls/drawn/CViewTracker.h"
#include "framework/drawing/CCursor.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CPen.h"
#include "framework/foundation/CValueMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

namespace {

// Draw picks the text colour from the active state, so a label must be redrawn when that state
// changes; the option is added whatever the caller passed.
CFlags<unsigned int> WithInvalidOnActivate(CFlags<unsigned int> options)
{
    return CFlags<unsigned int>(options.Value() | kView_InvalidOnActivate);
}

constexpr unsigned int kFlagAlways = 1, kFlagWrap = 4, kFlagOwnColour = 16, kFlagHotKey = 32, kFlagHideHotKey = 64;

CString Resolved(const CString& text)
{
    CString s(text);
    s.ConvertTokstring();
    return s;
}

CPaneBuilder<CStaticText> gStaticTextBuilder("CStaticText");

int LineHeight(CSystemPort& port, const CFont& font)
{
    CFontMetrics m;
    port.FontMetrics(font, m);
    return m.ascent + m.descent + m.leading;
}

// The older of the two lookups is nested as the default: text_align counts only when text_align_x
// is absent.
ETextAlign LayoutAlignX(const CExpressView& ev)
{
    return ETextAlign(ev.Get_num32("text_align_x", ev.Get_num32("text_align", kAlign_Default)));
}

} // namespace

CPaneBuilder<CStaticText>* CStaticText::GetBuilder()
{
    return &gStaticTextBuilder;
}

CView* CPaneBuilder<CStaticText>::Build(CView& parent, CExpressView& ev)
{
    return new CStaticText(parent, ev);
}

void CPaneBuilder<CStaticText>::Measure(CContext& context, CExpressView& ev)
{
    // Only dimensions the layout left unset are filled in; one that is set is kept and, for the
    // width, used as the wrapping limit.
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        CString text = Resolved(LumoText(ev, CString()));
        const CFont font = LumoTextFont(ev);
        const bool wrap = LumoStaticOptions(ev, 0u).Value() & kStatic_Wrap;
        unsigned int flags = kFlagAlways;
        if (ev.Get_TObjID("hotkey_id") != kID_NULL) {
            // With a hot-key link the accelerator mark is taken out before measuring, just as Draw
            // takes it out before drawing, so the mark adds no width.
            flags |= kFlagHotKey;
            text.RemoveAccelerator();
        }
        const int line = LineHeight(context, font);
        int measured = 0;
        if (!CLumoMetrics::IsSet(m.width)) {
            int w = 0;
            if (wrap) {
                // With no width to wrap to, 256 serves as the limit, and the width actually used
                // by the wrapped text becomes the label's.
                const CPointL d = context.TextDimensions(text, font, 256, CFlags<unsigned int>(flags | kFlagWrap));
                w = d.h;
                measured = std::max(d.v, line);
            } else {
                w = context.StringWidth(text, font, CFlags<unsigned int>(flags));
                measured = line;
            }
            m.width = w + 4 + LumoPadWidth(ev, 0);
        } else if (!CLumoMetrics::IsSet(m.height)) {
            CFontMetrics metrics;
            context.FontMetrics(font, metrics);
            // A width too small for about two of the widest characters is not measured by wrapping
            // and falls back to one line: with widMax 12 the width must exceed 26. The 2 taken off
            // is the one unit Draw insets on each side.
            if (wrap && m.width > 2 * metrics.widMax + 2)
                measured = context.TextDimensions(text, font, m.width - 2, CFlags<unsigned int>(flags | kFlagWrap)).v;
        }
        // One line is the floor, so an empty text still gets a usable height.
        if (!CLumoMetrics::IsSet(m.height))
            m.height = std::max(measured, line) + LumoPadHeight(ev, 0);
    }
    // Runs last, so the base class finds the width and height already filled in.
    CPaneBuilder<CPane>::Measure(context, ev);
}

CStaticText::CStaticText(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), WithInvalidOnActivate(LumoViewOptions(layout, 0u)),
            LumoViewBinding(layout, 0u), LumoBoundsWidth(layout, 0), LumoBoundsHeight(layout, 0),
            LumoViewID(layout, CObjID())),
      text_(Resolved(LumoText(layout, CString()))), font_(LumoTextFont(layout)), alignX_(LayoutAlignX(layout)),
      alignY_(ETextAlign(layout.Get_num32("text_align_y", kAlign_Default))),
      trim_(ETextTrim(layout.Get_num32("text_trim", kTrim_None))), hotKeyId_(layout.Get_TObjID("hotkey_id")),
      scrubId_(layout.Get_TObjID("scrub_id")), wrap_(LumoStaticOptions(layout, 0u).Value() & kStatic_Wrap),
      groupTitle_(LumoStaticOptions(layout, 0u).Value() & kStatic_GroupTitle)
{}

CStaticText::CStaticText(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                         CObjID id, const CString& text, const CFont& font, ETextAlign alignX, ETextAlign alignY,
                         bool wrap, bool groupTitle)
    : CStaticText(parent, frame, options, binding, id, CObjID(), CObjID(), text, font, alignX, alignY, kTrim_None, wrap,
                  groupTitle)
{}

CStaticText::CStaticText(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                         CObjID id, CObjID hotKeyId, CObjID scrubId, const CString& text, const CFont& font,
                         ETextAlign alignX, ETextAlign alignY, ETextTrim trim, bool wrap, bool groupTitle)
    : CPane(parent, frame, WithInvalidOnActivate(options), binding, id), text_(Resolved(text)), font_(font),
      alignX_(alignX), alignY_(alignY), trim_(trim), hotKeyId_(hotKeyId), scrubId_(scrubId), wrap_(wrap),
      groupTitle_(groupTitle)
{}

CStaticText::~CStaticText() = default;

// Common end of most setters. Pass sizeChanged as true for anything GetMinSize measures by, or it
// will go on returning the cached size; trim, scrub link and group title do not enter into it.
void CStaticText::Changed(bool sizeChanged, bool now)
{
    if (sizeChanged)
        sizeValid_ = false;
    RedrawContent(now);
}

void CStaticText::SetText(const CString& text, bool now)
{
    text_ = Resolved(text);
    sizeValid_ = false;
    // A marked letter makes the label its own hot-key target: the key goes on to the
    // pane after it.
    if (text_.ExtractAccelerator() != 0 && GetParent())
        SetHotKeyID(ID(), false);
    RedrawContent(now);
}

void CStaticText::SetFont(const CFont& font, bool now)
{
    font_ = font;
    Changed(true, now);
}

void CStaticText::SetXAlign(ETextAlign align, bool now)
{
    if (align == alignX_)
        return;
    alignX_ = align;
    Changed(true, now);
}

void CStaticText::SetYAlign(ETextAlign align, bool now)
{
    if (align == alignY_)
        return;
    alignY_ = align;
    Changed(true, now);
}

void CStaticText::SetTrim(ETextTrim trim, bool now)
{
    if (trim == trim_)
        return;
    trim_ = trim;
    Changed(false, now);
}

void CStaticText::SetHotKeyID(CObjID id, bool now)
{
    hotKeyId_ = id;
    // The link decides whether the accelerator is removed and which flags are used in measuring,
    // so the cached size no longer holds.
    sizeValid_ = false;
    SetHotKey(0);
    RedrawContent(now);
}

void CStaticText::SetScrubID(CObjID id, bool now)
{
    scrubId_ = id;
    Changed(false, now);
}

void CStaticText::SetWrap(bool wrap, bool now)
{
    wrap_ = wrap;
    Changed(true, now);
}

void CStaticText::SetGroupTitle(bool on, bool now)
{
    groupTitle_ = on;
    Changed(false, now);
}

CPane* CStaticText::GetHotKeyPane() const
{
    CView* parent = GetParent();
    if (hotKeyId_ == kID_NULL || !parent)
        return nullptr;
    // If the view found this way is not a pane, the cast gives null and the search goes on among
    // the parent's children.
    if (auto* pane = dynamic_cast<CPane*>(FindParentView(hotKeyId_, true)))
        return pane;
    return parent->FindChildPane(hotKeyId_, true);
}

CPane* CStaticText::GetScrubPane() const
{
    CView* parent = GetParent();
    if (scrubId_ == kID_NULL || !parent)
        return nullptr;
    if (auto* pane = dynamic_cast<CPane*>(FindParentView(scrubId_, true)))
        return pane;
    // Climbs from the parent outwards, so the match in the nearest enclosing view wins. The
    // hot-key search stops at the immediate parent, so a scrub pane may lie further away than a
    // hot-key pane.
    for (CView* v = parent; v; v = v->GetParent())
        if (CPane* pane = v->FindChildPane(scrubId_, true))
            return pane;
    return nullptr;
}

bool CStaticText::CanScrubPane() const
{
    const CPane* p = GetScrubPane();
    return p && p->IsVisible() && p->IsActive() && p->IsAble() && p->CanScrub();
}

bool CStaticText::HandleHotKey(const CKeyboardMessage& m)
{
    CPane* target = GetHotKeyPane();
    if (!target)
        return false;
    // Forwarding is only for another pane; calling HandleHotKey on this label again would recurse
    // without end.
    if (target != this)
        return target->HandleHotKey(m);
    // The label names itself: the pane that follows it takes the key.
    if (CView* parent = GetParent()) {
        // A label at index 2 of 5 children hands the key to child 3; a label that is the last
        // child has no follower and hands it to nobody.
        const unsigned int i = parent->GetChildIndex(this);
        if (i + 1 < parent->ChildCount())
            parent->GetChild(i + 1)->HandleHotKey(m);
    }
    return false;
}

// Builds the flags by adding bits: a label with a hot-key link, drawn in a window that is not
// showing hot keys, gets 1 + 32 + 64 = 97, and the same label being measured gets 33. A label
// without a window counts as not showing them.
CFlags<unsigned int> CStaticText::TextFlags(bool drawing) const
{
    unsigned int f = kFlagAlways;
    if (hotKeyId_ != kID_NULL)
        f |= kFlagHotKey;
    if (drawing) {
        const CWindow* w = GetWindow();
        if (!w || !w->AreHotKeysShown())
            f |= kFlagHideHotKey;
    }
    return CFlags<unsigned int>(f);
}

CPointL CStaticText::GetMinSize() const
{
    // Without a context or port nothing can be measured, so the last known size is returned and
    // sizeValid_ stays false, leaving the measuring to a later call.
    if (sizeValid_ || !GetContext() || !GetPort())
        return minSize_;
    CSystemPort* port = GetPort();
    CString text(text_);
    if (hotKeyId_ != kID_NULL)
        text.RemoveAccelerator();
    CFontMetrics m;
    port->FontMetrics(font_, m);
    const int lineHeight = m.ascent + m.descent + m.leading;
    const CFlags<unsigned int> flags = TextFlags(false);
    if (!wrap_) {
        minSize_ = CPointL(port->StringWidth(text, font_, flags) + 4, lineHeight);
    } else {
        const CRectL b = GetBounds();
        // Same inset as in Draw. A label 19 wide wraps at 17, while one 18 wide gives 16 and is
        // measured at 256 instead.
        int limit = b.right - b.left - 2;
        // Too narrow to measure by: as if a line had room.
        if (limit < 17)
            limit = 256;
        const CPointL d = port->TextDimensions(text, font_, limit, CFlags<unsigned int>(flags.Value() | kFlagWrap));
        // Gives back the 2 that the drawing inset takes away, and keeps at least one line of
        // height.
        minSize_ = CPointL(d.h + 2, std::max(d.v, lineHeight));
    }
    sizeValid_ = true;
    return minSize_;
}

void CStaticText::Draw(const CViewState& s)
{
    CSystemPort* port = s.GetPort();
    if (!port)
        return;
    CString text(text_);
    unsigned int flags = TextFlags(true).Value();
    if (hotKeyId_ != kID_NULL)
        text.RemoveAccelerator();
    CRectL r = GetBounds();
    r.left += 1;
    r.right -= 1;
    // The background is laid down first in either case, as the text is drawn over it.
    if (BufferedDrawing()) {
        ApplyEraser();
        port->EraseRegion(s.GetDrawArea());
    } else {
        PaintBehind(s);
    }
    CDrawTools* tools = CDrawTools::Get();
    // The copy of the font carries the colour of the label's state.
    CFont font = font_;
    if (IsForegroundColorSet(IsEnabled())) {
        // A colour set on the pane wins over the state colours: the pen carries it, the extra flag
        // goes with the text call, and the font copy keeps its own foreground.
        port->SetPen(GetPen());
        flags |= kFlagOwnColour;
    } else if (IsActive() && IsAble()) {
        // Group titles and labels sitting directly in a CFrameInsert take the button text colour.
        const bool buttonText = groupTitle_ || dynamic_cast<CFrameInsert*>(GetParent()) != nullptr;
        font.SetForeground(buttonText ? tools->Color_ButtonText() : tools->Color_3DTextNormal());
    } else {
        font.SetForeground(tools->Color_3DTextDisabled());
    }
    // Wrapped text ends here, so neither the trim setting nor the vertical alignment has any
    // effect on it.
    if (wrap_) {
        port->DrawTextBox(text, r, font, alignX_, CFlags<unsigned int>(flags | kFlagWrap));
        return;
    }
    // Shortens the local copy only; text_ stays whole, so a wider label shows the full text again
    // at its next drawing.
    if (trim_ != kTrim_None)
        port->TrimStringToFit(text, font, r.right - r.left, trim_, CFlags<unsigned int>(flags));
    port->DrawString(text, r, font, alignX_, alignY_, CFlags<unsigned int>(flags));
}

void CStaticText::SetCursor(const CMouseState&)
{
    // The same conditions as in Click, so the scrub cursor appears only where a press would start
    // a drag. Keep the two in step.
    if (IsActive() && IsAble() && CanScrubPane())
        ScrubCursor().Set();
    else
        ArrowCursor().Set();
}

void CStaticText::ScrubBegin(const CMouseState& m)
{
    if (CPane* p = GetScrubPane())
        p->Scrub(m, 0, 6);
}

void CStaticText::ScrubMove(const CMouseState& previous, const CMouseState& current, bool modifiersChanged)
{
    // Looked up again at each step, so a pane that is gone in the middle of a drag simply stops
    // receiving steps.
    CPane* p = GetScrubPane();
    if (!p)
        return;
    // Only horizontal movement counts: going from 100 to 103 gives 3, and going back gives -3. A
    // purely vertical move sends nothing, but a modifier change is passed on even with an amount
    // of 0.
    const double amount = current.GetPosition().h - previous.GetPosition().h;
    if (amount != 0 || modifiersChanged)
        p->Scrub(current, amount, 7);
}

void CStaticText::ScrubEnd(const CMouseState& m)
{
    if (CPane* p = GetScrubPane())
        p->Scrub(m, 0, 8);
}

void CStaticText::Click(const CMouseClick& click)
{
    if (!IsActive() || !IsAble() || !CanScrubPane())
        return;
    // The tracker lives on the stack, so it must not be kept beyond this call.
    CViewTracker tracker(*this, CFlags<unsigned int>(), nullptr);
    tracker.SetIdleEvents(WantsTrackIdleMessages());
    tracker.TrackView(click, nullptr);
}

bool CStaticText::TrackBegin(CViewTracker& tracker)
{
    ScrubBegin(tracker.GetCurrentState());
    return true;
}

bool CStaticText::TrackChange(CViewTracker& tracker, bool, bool modifiersChanged)
{
    ScrubMove(tracker.GetPreviousState(), tracker.GetCurrentState(), modifiersChanged);
    return true;
}

bool CStaticText::TrackIdle(CViewTracker&, const CSystemTime&)
{
    // The message names the label as its sender, though it is the scrub pane that sends it.
    if (CPane* p = GetScrubPane())
        p->SendValue(CValueMessage(this, ID(), 9));
    return true;
}

// A cancelled drag is closed in the same way as a finished one; the flag is not looked at.
void CStaticText::TrackEnd(CViewTracker& tracker, bool)
{
    ScrubEnd(tracker.GetCurrentState());
}

} // namespace Kalvex
