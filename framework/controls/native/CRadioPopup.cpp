#include "framework/controls/native/CRadioPopup.h"

#include <algorithm>

#include "framework/controls/native/CTip.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CMessageEvent.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CViewState.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/CallbackGuard.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PopupButton.h"

namespace Kalvex {

namespace {

CPaneBuilder<CRadioPopup> gRadioPopupBuilder("CRadioPopup");

constexpr int kDefaultMaxItems = 32;

std::u16string UTF16(const CString& s)
{
    std::u16string out;
    if (const unsigned short* p = s.AsUTF16())
        for (; *p; ++p)
            out.push_back(char16_t(*p));
    return out;
}

CFlags<unsigned int> RadioBits(CFlags<unsigned int> options)
{
    return CFlags<unsigned int>(options.Value() & (kRadio_CustomItems | kRadio_ReportAll));
}

int FontHeight(const CFontMetrics& m)
{
    return m.ascent + m.descent + m.leading;
}

// A drawing port over a context the platform lends for one drawing.
class LentPort : public CSystemPort {
public:
    LentPort(Native::GraphicsContext& context, const CRectL& bounds) : context_(context), bounds_(bounds)
    {
        // An origin that cancels the context's own translation, so text lands where the
        // painter's shapes do: in the context's current coordinates.
        const Native::AffineTransform t = context.GetCTM();
        SetOriginAndClip(CPointL(int(-t.tx), int(t.ty) - (bounds.bottom - bounds.top)), CRegion(bounds));
    }
    Native::GraphicsContext* GetOSPort() const override { return &context_; }
    void GetPortBounds(CRectL& r) const override { r = bounds_; }
    void GetDrawBounds(CRectL& r) const override { r = bounds_; }

private:
    Native::GraphicsContext& context_;
    CRectL bounds_;
};

// The partner: hands picks to its pane and lets it draw the closed face.
class OrthelionCocoaRadioPopup : public Native::PopupButton {
public:
    explicit OrthelionCocoaRadioPopup(const Native::Rect& frame) : Native::PopupButton(frame)
    {
        mouseHook = [this](const Native::Event&) { return MouseDownHook(); };
        drawHook = [this](Native::GraphicsContext& g, const Native::Rect& r) { return DrawRect(g, r); };
    }
    void InitButton(CWindow* window, CRadioPopup* pane)
    {
        window_ = window;
        kalvexButton_ = pane;
    }
    void Detach()
    {
        window_ = nullptr;
        kalvexButton_ = nullptr;
    }
    void PerformAction() override
    {
        PartnerCall([this] {
            if (!kalvexButton_)
                return;
            TTrackData data;
            kalvexButton_->HandleAction(kTrackAction_Action, data, nullptr, 0);
        });
        SetNeedsDisplay(true);
    }

private:
    // Answers true to keep the platform's tracking from running.
    bool MouseDownHook()
    {
        if (CPopup::PopupsAreOpen())
            CPopup::CloseAllPopups(true);
        CTip::ClearCurrentTip();
        return !(kalvexButton_ && kalvexButton_->HitTest());
    }
    bool DrawRect(Native::GraphicsContext& g, const Native::Rect&)
    {
        if (!kalvexButton_)
            return false;
        g.SaveGState();
        bool drawn = false;
        // Drawing is no action of the user's: the popups open over the window stay.
        GuardedCall([&] {
            // The context is the control's own, so the face lies at (0, 0).
            const Native::Rect b = Bounds();
            const CRectL rect(0, 0, int(b.size.width), int(b.size.height));
            LentPort port(g, rect);
            kalvexButton_->DrawFace(port, rect, nullptr, false, kalvexButton_->IsActive() && kalvexButton_->IsEnabled(),
                                    false);
            drawn = true;
        });
        g.RestoreGState();
        return drawn;
    }

    CWindow* window_ = nullptr;
    CRadioPopup* kalvexButton_ = nullptr;
};

OrthelionCocoaRadioPopup* PartnerOf(const CRadioPopup& p)
{
    return dynamic_cast<OrthelionCocoaRadioPopup*>(p.GetPartner());
}

} // namespace

// Items.

CRadioPopupItem::CRadioPopupItem(CRadioPopup& popup, const CString& text, CFlags<unsigned int> flags, int indent,
                                 void* data)
    : popup_(popup), flags_(flags), text_(text), indent_(indent), data_(data)
{
    if (flags_.IsSet(kDivider))
        flags_.Set(kDisabled);
    text_.ConvertTokstring();
}

CRadioPopupItem::CRadioPopupItem(CRadioPopup& popup, const CString& text, const CIconSet& icon,
                                 CFlags<unsigned int> flags, int indent, int iconSpace, void* data)
    : popup_(popup), flags_(flags), text_(text), icon_(std::make_unique<CIconSet>(icon)), indent_(indent),
      iconSpace_(iconSpace < 1 ? icon.Width() : iconSpace), data_(data)
{
    if (flags_.IsSet(kDivider))
        flags_.Set(kDisabled);
    text_.ConvertTokstring();
}

CRadioPopupItem::CRadioPopupItem(CRadioPopup& popup, CFlags<unsigned int> flags, void* data)
    : popup_(popup), flags_(flags), data_(data)
{
    if (flags_.IsSet(kDivider))
        flags_.Set(kDisabled);
}

CRadioPopupItem::~CRadioPopupItem() = default;

void CRadioPopupItem::Changed(bool redraw)
{
    popup_.UpdateItem(popup_.ItemToPosition(this), redraw);
}

void CRadioPopupItem::SetText(const CString& text, bool redraw)
{
    text_ = text;
    text_.ConvertTokstring();
    Changed(redraw);
}

void CRadioPopupItem::SetEnabled(bool enabled, bool redraw)
{
    if (enabled)
        flags_.Clear(kDisabled);
    else
        flags_.Set(kDisabled);
    Changed(redraw);
}

void CRadioPopupItem::SetIcon(const CIconSet& icon, bool redraw)
{
    icon_ = std::make_unique<CIconSet>(icon);
    Changed(redraw);
}

void CRadioPopupItem::SetIconSpace(int space, bool redraw)
{
    iconSpace_ = space;
    Changed(redraw);
}

void CRadioPopupItem::SetIndent(int indent, bool redraw)
{
    indent_ = indent;
    Changed(redraw);
}

// The popup.

CPaneBuilder<CRadioPopup>* CRadioPopup::GetBuilder()
{
    return &gRadioPopupBuilder;
}

void CPaneBuilder<CRadioPopup>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = CRadioPopup::DefaultWidth() + LumoPadWidth(ev, 0) + 32;
    if (!CLumoMetrics::IsSet(m.height)) {
        const CFont font = LumoControlFont(ev);
        CFontMetrics fm;
        context.FontMetrics(font, fm);
        m.height = LumoPadHeight(ev, 0) + FontHeight(fm) + 6 + (font.GetSize() > Native::SmallSystemFontSize() ? 2 : 0);
    }
    if (LumoCushionBottom(ev, 0) < 1)
        m.cushion_bottom = 1;
    CPaneBuilder<CSystemControl>::Measure(context, ev);
}

CView* CPaneBuilder<CRadioPopup>::Build(CView& parent, CExpressView& ev)
{
    return new CRadioPopup(parent, ev);
}

CRadioPopup::CRadioPopup(CView& parent, CExpressView& layout)
    : CSystemControl(parent, layout, MakeCushion()), options_(RadioBits(LumoRadioOptions(layout, 0u))),
      maxItems_(LumoMaxItems(layout, kDefaultMaxItems))
{
    Setup();
}

CRadioPopup::CRadioPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                         CObjID id, const CFont& font)
    : CSystemControl(parent, frame, MakeCushion(), options, binding, id, font)
{
    Setup();
}

CRadioPopup::CRadioPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                         CObjID id, CFlags<unsigned int> radioOptions, const CFont& font, int maxItems)
    : CSystemControl(parent, frame, MakeCushion(), options, binding, id, font), options_(RadioBits(radioOptions)),
      maxItems_(maxItems)
{
    Setup();
}

void CRadioPopup::Setup()
{
    Construct();
    SetTargeting(IsTargetView(), IsBullseyeView(), false);
    SetNoFocusOnClick(true);
    CFont font = GetFont();
    font.SetForeground(CDrawTools::Get()->Color_3DTextNormal());
    CSystemControl::SetFont(font);
}

CRadioPopup::~CRadioPopup()
{
    DestructPane();
    while (!items_.empty())
        items_.pop_back();
}

CString CRadioPopup::MenuName(CObjID id)
{
    std::string name = "kalvexradiopopup_";
    const unsigned int v = id.GetValue();
    for (int shift = 28; shift >= 0; shift -= 4)
        name.push_back(char('A' + ((v >> shift) & 0xF)));
    return CString(name.c_str());
}

void CRadioPopup::Construct()
{
    if (maxItems_ < 1)
        maxItems_ = kDefaultMaxItems;
    // Each popup has a menu of its own: a shared one would mirror several lists at once.
    menuID_ = CMenuID(MenuName(ID()).GetUTF8String().c_str());
    auto* partner = new OrthelionCocoaRadioPopup(ToNativeRect(ControlRect()));
    partner->InitButton(GetWindow(), this);
    partner->SetEnabled(IsActive() && IsAble());
    SetPartner(partner);
    InitializeControl();
}

void CRadioPopup::DestructPane()
{
    if (OrthelionCocoaRadioPopup* partner = PartnerOf(*this))
        partner->Detach();
    CSystemControl::DestructPane();
}

int CRadioPopup::DefaultWidth()
{
    return 14;
}

int CRadioPopup::DefaultHeight(const CFontMetrics& m, bool small)
{
    return FontHeight(m) + 6 + (small ? 0 : 2);
}

CPointL CRadioPopup::GetMinSize() const
{
    CContext* context = GetContext();
    if (!context)
        return CPointL(DefaultWidth(), 0);
    int widest = 0;
    for (const auto& item : items_)
        widest = std::max(widest, context->StringWidth(item->GetText(), GetFont(), CFlags<unsigned int>()));
    CFontMetrics m;
    context->FontMetrics(GetFont(), m);
    return CPointL(DefaultWidth() + widest,
                   FontHeight(m) + 6 + (GetFont().GetSize() > Native::SmallSystemFontSize() ? 2 : 0));
}

void CRadioPopup::Draw(const CViewState& s)
{
    PaintBehind(s);
    CSystemControl::Draw(s);
}

bool CRadioPopup::HitTest() const
{
    if (!IsVisible())
        return false;
    const CRectL b = GetBounds();
    const CRectL o = GetOutset();
    const CRectL r(b.left + o.left, b.top + o.top, b.right - o.right, b.bottom - o.bottom - 1);
    CRegion visible;
    GetVisibleView(visible);
    CRegion meet;
    return CRegion::IntersectF(visible, CRegion(r), meet);
}

void CRadioPopup::PopupSelectionChanged()
{
    TTrackData data;
    HandleAction(kTrackAction_Action, data, nullptr, 0);
}

unsigned int CRadioPopup::GetListSelection() const
{
    auto* partner = PartnerOf(*this);
    return partner ? unsigned(partner->IndexOfSelectedItem() + 1) : 0;
}

void CRadioPopup::SetListSelection(unsigned int selection, bool redraw)
{
    SelectNative(selection, redraw);
    RedrawContent(redraw);
}

void CRadioPopup::SelectNative(unsigned int station, bool redraw)
{
    auto* partner = PartnerOf(*this);
    if (!partner)
        return;
    partner->SelectItemAtIndex(station == 0 ? 0 : int(station) - 1);
    if (redraw)
        partner->SetNeedsDisplay(true);
}

void CRadioPopup::SetStation(unsigned int station, bool redraw)
{
    station = std::min(station, ItemCount());
    if (station == station_)
        return;
    station_ = station;
    SelectNative(station_, redraw);
    RedrawContent(redraw);
}

CRadioPopupItem* CRadioPopup::GetItemByIndex(unsigned int index) const
{
    return index < items_.size() ? items_[index].get() : nullptr;
}

CRadioPopupItem* CRadioPopup::GetItemByPosition(unsigned int position) const
{
    return position == 0 ? nullptr : GetItemByIndex(position - 1);
}

unsigned int CRadioPopup::ItemToIndex(const CRadioPopupItem* item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return unsigned(i);
    return 0;
}

unsigned int CRadioPopup::ItemToPosition(const CRadioPopupItem* item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return unsigned(i + 1);
    return 0;
}

bool CRadioPopup::IsItemEnabled(unsigned int position) const
{
    const CRadioPopupItem* item = GetItemByPosition(position);
    return item && item->IsEnabled();
}

bool CRadioPopup::IsItemDivider(unsigned int position) const
{
    const CRadioPopupItem* item = GetItemByPosition(position);
    return item && item->IsDivider();
}

bool CRadioPopup::IsItemSelectable(unsigned int position) const
{
    const CRadioPopupItem* item = GetItemByPosition(position);
    return item && item->IsSelectable();
}

CString CRadioPopup::GetItemText(unsigned int position) const
{
    const CRadioPopupItem* item = GetItemByPosition(position);
    return item ? item->GetText() : CString();
}

void* CRadioPopup::GetItemData(unsigned int position) const
{
    const CRadioPopupItem* item = GetItemByPosition(position);
    return item ? item->GetUserData() : nullptr;
}

void CRadioPopup::SetItemText(unsigned int position, const CString& text, bool redraw)
{
    if (CRadioPopupItem* item = GetItemByPosition(position))
        item->SetText(text, redraw);
}

void CRadioPopup::SetItemEnabled(unsigned int position, bool enabled, bool redraw)
{
    if (CRadioPopupItem* item = GetItemByPosition(position))
        item->SetEnabled(enabled, redraw);
}

void CRadioPopup::SetItemData(unsigned int position, void* data)
{
    if (CRadioPopupItem* item = GetItemByPosition(position))
        item->SetUserData(data);
}

void CRadioPopup::AppendNewItem(CRadioPopupItem* item, bool update, bool redraw)
{
    InsertNewItem(item, ItemCount() + 1, update, redraw);
}

void CRadioPopup::PrependNewItem(CRadioPopupItem* item, bool update, bool redraw)
{
    InsertNewItem(item, 1, update, redraw);
}

void CRadioPopup::InsertNewItem(CRadioPopupItem* item, unsigned int position, bool update, bool redraw)
{
    if (!item)
        return;
    std::unique_ptr<CRadioPopupItem> owned(item);
    const unsigned int p = position == 0 ? 1 : std::min(position, ItemCount() + 1);
    items_.insert(items_.begin() + (p - 1), std::move(owned));
    if (auto* partner = PartnerOf(*this)) {
        Native::Menu& menu = partner->GetMenu();
        if (item->IsDivider()) {
            menu.InsertItem(Native::MenuItem::Separator(), int(p - 1));
        } else {
            Native::MenuItem& entry = menu.InsertItemWithTitle(UTF16(item->GetText()), nullptr, u"", int(p - 1));
            entry.SetEnabled(item->IsEnabled());
        }
    }
    if (station_ >= p && station_ != 0)
        ++station_;
    if (update)
        UpdateItems(redraw);
}

void CRadioPopup::RemoveItem(unsigned int position, bool update, bool redraw)
{
    if (items_.empty())
        return;
    const unsigned int p = position == 0 ? 1 : std::min(ItemCount(), position);
    items_.erase(items_.begin() + (p - 1));
    if (station_ >= p && station_ != 0)
        --station_;
    if (auto* partner = PartnerOf(*this))
        partner->GetMenu().RemoveItemAtIndex(int(p - 1));
    if (update)
        UpdateItems(redraw);
}

void CRadioPopup::RemoveAllItems(bool update, bool redraw)
{
    while (!items_.empty())
        items_.pop_back();
    station_ = 0;
    if (auto* partner = PartnerOf(*this)) {
        Native::Menu& menu = partner->GetMenu();
        for (int i = menu.NumberOfItems() - 1; i >= 0; --i)
            menu.RemoveItemAtIndex(i);
    }
    if (update)
        UpdateItems(redraw);
}

void CRadioPopup::UpdateItems(bool redraw)
{
    SelectNative(station_, redraw);
    RedrawContent(redraw);
}

void CRadioPopup::UpdateItem(unsigned int position, bool redraw)
{
    CRadioPopupItem* item = GetItemByPosition(position);
    if (!item || item->IsDivider())
        return;
    if (auto* partner = PartnerOf(*this))
        if (Native::MenuItem* entry = partner->GetMenu().ItemAtIndex(int(position - 1))) {
            entry->SetTitle(UTF16(item->GetText()));
            entry->SetEnabled(item->IsEnabled());
        }
    if (position == station_) {
        SelectNative(station_, redraw);
        RedrawContent(redraw);
    }
}

void CRadioPopup::HandleAction(ETrackAction action, TTrackData&, void*, short)
{
    if (action != kTrackAction_Action)
        return;
    const unsigned int picked = GetListSelection();
    if (!options_.IsSet(kRadio_ReportAll) && picked == station_)
        return;
    const unsigned int old = station_;
    station_ = picked;
    StationChanged(old, old, picked, false, false);
}

void CRadioPopup::StationChanged(unsigned int first, unsigned int old, unsigned int station, bool interim, bool post)
{
    CMessenger* supervisor = GetSupervisor();
    if (!supervisor || (station == old && !options_.IsSet(kRadio_ReportAll)) || ID().IsNull())
        return;
    const CValMsg<unsigned int> message(this, ID(), interim ? 7 : 2, station, old, first);
    if (post)
        CMessageEvent::Post(message, supervisor, 0, 0);
    else
        SendValue(message);
}

void CRadioPopup::DrawFace(CSystemPort& port, const CRectL& rect, const CView* view, bool pressed, bool enabled,
                           bool focused)
{
    CBrush eraser = IsBackgroundColorSet(true) ? CPane::GetEraser(nullptr) : GetEraser(nullptr);
    port.FillRect(rect, eraser);
    {
        CWidgetSkin skin(view, rect, &port);
        skin.DrawDropDown(rect, enabled, pressed, focused);
    }
    CString text;
    if (const CRadioPopupItem* item = GetStationItem())
        text = item->GetText();
    const CRectL textRect(rect.left + 10, rect.top, rect.right - 15, rect.bottom);
    unsigned int flags = 0x41 | (enabled ? 0u : 0x02u);
    CFont font = GetFont();
    if (IsForegroundColorSet(true)) {
        port.SetPen(GetPen(), true, 1.0f);
        flags |= 0x10;
    } else {
        font.SetForeground(CDrawTools::Get()->Color_ButtonText());
    }
    port.TrimStringToFit(text, font, textRect.right - textRect.left, kTrim_End, CFlags<unsigned int>(flags));
    if (Native::GraphicsContext* g = port.GetOSPort()) {
        g->SaveGState();
        g->ClipToRect(ToNativeRect(textRect));
        port.DrawString(text, textRect, font, kAlign_Left, kAlign_Center, CFlags<unsigned int>(flags));
        g->RestoreGState();
    }
}

void CRadioPopup::DrawButton(bool pressed, bool enabled, bool focused)
{
    CSystemPort* port = BufferedDrawing() ? GetPort() : GetContext();
    if (!port)
        return;
    const CRectL b = GetBounds();
    const CRectL o = GetOutset();
    DrawFace(*port, CRectL(b.left + o.left, b.top + o.top, b.right - o.right, b.bottom - o.bottom), this, pressed,
             enabled, focused);
}

void CRadioPopup::AppendItem(const CString& text, bool update, bool redraw)
{
    AppendNewItem(new CRadioPopupItem(*this, text, CFlags<unsigned int>(), 0, nullptr), update, redraw);
}

void CRadioPopup::InsertItem(const CString& text, unsigned int position, bool update, bool redraw)
{
    InsertNewItem(new CRadioPopupItem(*this, text, CFlags<unsigned int>(), 0, nullptr), position, update, redraw);
}

void CRadioPopup::PrependItem(const CString& text, bool update, bool redraw)
{
    PrependNewItem(new CRadioPopupItem(*this, text, CFlags<unsigned int>(), 0, nullptr), update, redraw);
}

void CRadioPopup::AppendTextItem(const CString& text, void* data, bool enabled, bool update, bool redraw)
{
    AppendNewItem(new CRadioPopupItem(*this, text, CFlags<unsigned int>(enabled ? 0u : 1u), 0, data), update, redraw);
}

void CRadioPopup::InsertTextItem(const CString& text, unsigned int position, void* data, bool enabled, bool update,
                                 bool redraw)
{
    InsertNewItem(new CRadioPopupItem(*this, text, CFlags<unsigned int>(enabled ? 0u : 1u), 0, data), position, update,
                  redraw);
}

void CRadioPopup::PrependTextItem(const CString& text, void* data, bool enabled, bool update, bool redraw)
{
    PrependNewItem(new CRadioPopupItem(*this, text, CFlags<unsigned int>(enabled ? 0u : 1u), 0, data), update, redraw);
}

void CRadioPopup::AppendDivider(bool update, bool redraw)
{
    AppendNewItem(new CRadioPopupItem(*this, CFlags<unsigned int>(3u), nullptr), update, redraw);
}

void CRadioPopup::InsertDivider(unsigned int position, bool update, bool redraw)
{
    InsertNewItem(new CRadioPopupItem(*this, CFlags<unsigned int>(3u), nullptr), position, update, redraw);
}

void CRadioPopup::PrependDivider(bool update, bool redraw)
{
    PrependNewItem(new CRadioPopupItem(*this, CFlags<unsigned int>(3u), nullptr), update, redraw);
}

} // namespace Kalvex
