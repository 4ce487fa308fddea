#include "framework/sheets/CComboBox.h"

#include <algorithm>

#include "framework/controls/native/CScrollBar.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CCursor.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/ThemeMetrics.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessageEvent.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/pixels/CImagePort.h"
#include "framework/sheets/CComboPopdown.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

const CObjID kID_ComboBoxEdit("Kalvex/ComboBox/Edit");
const CObjID kID_ComboBoxPopdown("Kalvex/ComboBox/Popdown");

namespace {

CPaneBuilder<CComboBox> gComboBoxBuilder("CComboBox");

constexpr unsigned int kKeyUp = 142, kKeyDown = 143;
// Native key codes.
constexpr unsigned int kNativeDown = 125, kNativeUp = 126, kNativeTab = 48, kNativeF2 = 120, kNativeF3 = 99,
                       kNativeF4 = 118;

CString Localised(const CString& text)
{
    CString s(text);
    s.ConvertTokstring();
    return s;
}

unsigned int ItemFlags(CFlags<unsigned int> flags)
{
    unsigned int f = flags.Value();
    if (f & CComboItem::kDivider)
        f |= CComboItem::kDisabled;
    return f;
}

CFlags<unsigned int> ComboViewOptions(CFlags<unsigned int> options)
{
    return CFlags<unsigned int>(options.Value() | kView_Target | kView_Bullseye | kView_TabStop);
}

CRectL FrameSize()
{
    return ThemeFrameSize(2);
}

bool Inside(const CRectL& r, const CPointD& p)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

} // namespace

// --- Items

CComboItem::CComboItem(CComboBox& box, const CString& text, CFlags<unsigned int> flags, int indent, void* data)
    : box_(&box), flags_(ItemFlags(flags)), text_(Localised(text)), indent_(indent), data_(data)
{}

CComboItem::CComboItem(CComboBox& box, const CString& text, const CIconSet& icons, CFlags<unsigned int> flags,
                       int indent, int iconSpace, void* data)
    : box_(&box), flags_(ItemFlags(flags)), text_(Localised(text)), icons_(new CIconSet(icons)), indent_(indent),
      iconSpace_(iconSpace < 1 ? icons.Width() : iconSpace), data_(data)
{}

CComboItem::CComboItem(CComboBox& box, CFlags<unsigned int> flags, void* data)
    : box_(&box), flags_(ItemFlags(flags)), data_(data)
{}

CComboItem::~CComboItem()
{
    delete icons_;
}

void CComboItem::Update(bool redraw)
{
    box_->UpdateItem(box_->ItemToPosition(*this), redraw);
}

void CComboItem::SetText(const CString& text, bool redraw)
{
    text_ = Localised(text);
    Update(redraw);
}

void CComboItem::SetEnabled(bool on, bool redraw)
{
    flags_ = on ? flags_ & ~kDisabled : flags_ | kDisabled;
    Update(redraw);
}

void CComboItem::SetIcon(const CIconSet& icons, bool redraw)
{
    CIconSet* copy = new CIconSet(icons);
    delete icons_;
    icons_ = copy;
    Update(redraw);
}

void CComboItem::SetIconSpace(int space, bool redraw)
{
    iconSpace_ = space;
    Update(redraw);
}

void CComboItem::SetIndent(int indent, bool redraw)
{
    indent_ = indent;
    Update(redraw);
}

void CComboItem::Draw(CComboBox& combo, CContext* context, const CRectL& rect, const CRegion&, const CBrush& brush,
                      CComboSheet* sheet, bool highlighted, bool rollover)
{
    CView& view = sheet ? static_cast<CView&>(*sheet) : static_cast<CView&>(combo);
    CSystemPort* port = view.GetPort() ? view.GetPort() : context;
    if (!port)
        return;
    CDrawTools* tools = CDrawTools::Get();
    const bool live = view.IsAble() && view.IsActive() && IsSelectable();
    const bool lit = highlighted && live;
    if (lit)
        port->FillRect(rect, tools->Brush_3DSelect());
    else if (rollover)
        port->FillRect(rect, CBrush(tools->Color_ComboItemRollover(), kDrawCopy));
    else
        port->FillRect(rect, brush);
    const int mid = (rect.bottom - rect.top) / 2 + rect.top;
    if (IsDivider()) {
        port->FillRect(CRectL(rect.left, mid, rect.right, mid + 1), tools->Brush_DimBorder());
        return;
    }
    int x = rect.left;
    if (sheet) {
        x += indent_;
        if (icons_) {
            const CIcon icon = icons_->State(IsSelectable() && view.IsAble(), view.IsActive(), lit, false);
            const int h = icon.Height(), w = icon.Width();
            if (h <= rect.bottom - rect.top) {
                port->Plot(icon, CPointL(x + 2, mid), 0, 0.5, nullptr);
            } else if (h > 0) {
                const int height = rect.bottom - rect.top;
                port->Plot(icon, CRectL(x + 2, rect.top, x + 2 + w * height / h, rect.bottom));
            }
            x += 2 + iconSpace_;
        }
    }
    if (text_.IsEmpty())
        return;
    CFont font(combo.Font());
    unsigned int flags = 3;
    if (live) {
        font.SetForeground(!sheet ? tools->Color_ButtonText() : lit ? tools->Color_3DTextInvert() : CColor(0));
        flags = 1;
    }
    CString text(text_);
    const int room = rect.right - (x + 2);
    if (port->StringWidth(text, font, CFlags<unsigned int>(flags)) > room)
        port->TrimStringToFit(text, font, room, kTrim_End, CFlags<unsigned int>(flags));
    port->DrawString(text, CPointL(x + 2, mid), font, kAlign_Left, 2, CFlags<unsigned int>(flags));
}

// --- The edit field

namespace {

CFlags<unsigned int> EditOptions(CFlags<unsigned int> options)
{
    return CFlags<unsigned int>(options.Value() & ~(kEdit_MultiLine | kEdit_AutoGrow));
}

} // namespace

CComboEdit::CComboEdit(CComboBox& combo, const CRectL& frame, const CRectL& inset, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> editOptions, const CFont& font,
                       ETextAlign align, int maxCharacters)
    : CEditString(combo, frame, inset, options, binding, id, EditOptions(editOptions), font, align, maxCharacters),
      combo_(&combo)
{
    SetIgnoreYArrows(true);
}

void CComboEdit::DoEditOn()
{
    combo_->DoEditOn();
}

void CComboEdit::DoEditOff()
{
    Entered();
    combo_->DoEditOff();
}

void CComboEdit::Changed()
{
    if (!(Bits() & EditBits::kNoChangeReports))
        combo_->Changed();
}

bool CComboEdit::Entered()
{
    if (Bits() & EditBits::kEntering)
        return true;
    return combo_->Entered();
}

bool CComboEdit::SendEnteredCommand()
{
    return combo_->SendEnteredCommand();
}

bool CComboEdit::IsValidKey(const CKeyboardMessage& m)
{
    return combo_->IsValidKey(m);
}

bool CComboEdit::PreprocessKey(const CKeyboardMessage& m, bool& passOn)
{
    const unsigned int code = m.GetKey().GetKeyCode();
    if (m.ID() == kMsg_KeyDown && (code == kNativeDown || code == kNativeUp)) {
        passOn = false;
        return true;
    }
    return CEditString::PreprocessKey(m, passOn);
}

// --- Construction

CPaneBuilder<CComboBox>* CComboBox::GetBuilder()
{
    return &gComboBoxBuilder;
}

CView* CPaneBuilder<CComboBox>::Build(CView& parent, CExpressView& ev)
{
    return new CComboBox(parent, ev);
}

void CPaneBuilder<CComboBox>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    const CRectL frame = FrameSize();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = frame.left + frame.right + CScrollBar::DefaultThickness() + LumoPadWidth(ev, 0) + 55;
    if (!CLumoMetrics::IsSet(m.height)) {
        CFontMetrics fm;
        context.FontMetrics(LumoControlFont(ev), fm);
        m.height = fm.ascent + fm.descent + fm.leading + frame.top + frame.bottom + 4 + LumoPadHeight(ev, 0);
    }
    CPaneBuilder<CSystemControl>::Measure(context, ev);
}

CComboBox::CComboBox(CView& parent, CExpressView& layout)
    : CSystemControl(parent, layout, LumoFrame(layout, &parent), MakeCushion(),
                     ComboViewOptions(LumoViewOptions(layout, 0u)), LumoViewBinding(layout, 0u),
                     LumoViewID(layout, CObjID()), LumoControlFont(layout)),
      maxItems_(LumoMaxItems(layout, 32)), maxCharacters_(LumoMaxCharacters(layout, 0)), font_(LumoControlFont(layout))
{
    comboFlags_ = (LumoComboOptions(layout, 0u).Value() & 3u) | kPassTab;
    Construct();
}

CComboBox::CComboBox(CView& parent, const CRectL& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, CFlags<unsigned int> comboOptions, const CFont& font, int maxItems, int maxCharacters)
    : CSystemControl(parent, bounds, MakeCushion(), ComboViewOptions(options), binding, id, font),
      comboFlags_((comboOptions.Value() & 3u) | kPassTab), maxItems_(maxItems), maxCharacters_(maxCharacters),
      font_(font)
{
    Construct();
}

void CComboBox::Construct()
{
    if (maxItems_ < 1)
        maxItems_ = 32;
    if (comboFlags_ & kCombo_Editable)
        edit_ = new CComboEdit(*this, GetItemRect(), CRectL(1, 1, 1, 1), CFlags<unsigned int>(kView_TabStop),
                               CFlags<unsigned int>(kBind_Sizeable), kID_ComboBoxEdit,
                               CFlags<unsigned int>(kEdit_NoFrame), font_, kAlign_Default, maxCharacters_);
    SetTargeting(IsTargetView(), IsBullseyeView(), false);
    SetNoFocusOnClick(true);
}

CComboBox::~CComboBox()
{
    DestructPane();
}

void CComboBox::DestructPane()
{
    delete popdown_;
    popdown_ = nullptr;
    if (CComboEdit* edit = edit_) {
        edit_ = nullptr;
        delete edit;
    }
    CSystemControl::DestructPane();
    while (!items_.empty()) {
        delete items_.back();
        items_.pop_back();
    }
}

int CComboBox::DefaultWidth()
{
    const CRectL frame = FrameSize();
    return frame.left + frame.right + CScrollBar::DefaultThickness() + 23;
}

int CComboBox::DefaultHeight(const CFontMetrics& m, bool)
{
    const CRectL frame = FrameSize();
    return m.ascent + m.descent + m.leading + frame.top + frame.bottom + 4;
}

CSystemPort& CComboBox::MeasuringPort() const
{
    if (CSystemPort* port = GetPort())
        return *port;
    // Text measures need no pixels, only a port to ask.
    static CImagePort offscreen(kImageFormatRGB, 32, 1, 1);
    return offscreen;
}

// --- The edit field's operations

bool CComboBox::IsEditable() const
{
    return (comboFlags_ & kCombo_Editable) && edit_;
}

void CComboBox::SetEditable(bool on)
{
    if (IsEditable())
        edit_->SetEditable(on);
}

CString CComboBox::GetString() const
{
    return IsEditable() ? edit_->GetString() : CString();
}

void CComboBox::SetString(const CString& text, bool resolve, bool redraw)
{
    if (IsEditable())
        edit_->SetString(text, resolve, redraw);
}

int CComboBox::StringLength() const
{
    return IsEditable() ? edit_->StringLength() : 0;
}

bool CComboBox::CanFitMoreCharacters()
{
    return IsEditable() && edit_->CanFitMoreCharacters();
}

void CComboBox::GetSelection(int& start, int& end) const
{
    start = end = 0;
    if (IsEditable())
        edit_->GetSelection(start, end);
}

void CComboBox::SetSelection(int start, int end)
{
    if (IsEditable())
        edit_->SetSelection(start, end);
}

void CComboBox::SelectAll()
{
    if (IsEditable())
        edit_->SelectAll();
}

bool CComboBox::CanPaste()
{
    return IsEditable() && edit_->CanPaste();
}

void CComboBox::DoCut()
{
    if (IsEditable())
        edit_->DoCut();
}

void CComboBox::DoCopy()
{
    if (IsEditable())
        edit_->DoCopy();
}

void CComboBox::DoPaste()
{
    if (IsEditable())
        edit_->DoPaste();
}

void CComboBox::DoClear()
{
    if (IsEditable())
        edit_->DoClear();
}

// --- Items

CComboItem* CComboBox::GetItemByIndex(unsigned int index) const
{
    return index < items_.size() ? items_[index] : nullptr;
}

CComboItem* CComboBox::GetItemByPosition(unsigned int position) const
{
    return position == 0 ? nullptr : GetItemByIndex(position - 1);
}

unsigned int CComboBox::ItemToIndex(const CComboItem& item) const
{
    const auto it = std::find(items_.begin(), items_.end(), &item);
    return it == items_.end() ? 0u : unsigned(it - items_.begin());
}

unsigned int CComboBox::ItemToPosition(const CComboItem& item) const
{
    const auto it = std::find(items_.begin(), items_.end(), &item);
    return it == items_.end() ? 0u : unsigned(it - items_.begin()) + 1;
}

bool CComboBox::IsItemEnabled(unsigned int p) const
{
    const CComboItem* item = GetItemByPosition(p);
    return item && item->IsEnabled();
}

bool CComboBox::IsItemDivider(unsigned int p) const
{
    const CComboItem* item = GetItemByPosition(p);
    return item && item->IsDivider();
}

bool CComboBox::IsItemSelectable(unsigned int p) const
{
    const CComboItem* item = GetItemByPosition(p);
    return item && item->IsSelectable();
}

CString CComboBox::GetItemText(unsigned int p) const
{
    const CComboItem* item = GetItemByPosition(p);
    return item ? item->GetText() : CString();
}

void* CComboBox::GetItemData(unsigned int p) const
{
    const CComboItem* item = GetItemByPosition(p);
    return item ? item->GetUserData() : nullptr;
}

void CComboBox::SetItemText(unsigned int p, const CString& text, bool redraw)
{
    if (CComboItem* item = GetItemByPosition(p))
        item->SetText(text, redraw);
}

void CComboBox::SetItemEnabled(unsigned int p, bool on, bool redraw)
{
    if (CComboItem* item = GetItemByPosition(p))
        item->SetEnabled(on, redraw);
}

void CComboBox::SetItemData(unsigned int p, void* data)
{
    if (CComboItem* item = GetItemByPosition(p))
        item->SetUserData(data);
}

void CComboBox::Measure(const CComboItem& item)
{
    const CRectL frame = FrameSize();
    int width = 23 + frame.left + frame.right + 2 * CScrollBar::DefaultThickness();
    if (item.GetIcons())
        width += item.GetIcons()->Width();
    width += MeasuringPort().StringWidth(item.GetText(), font_, CFlags<unsigned int>(1));
    listWidth_ = std::max(listWidth_, width);
}

void CComboBox::InsertItem(CComboItem* item, unsigned int p, bool update, bool redraw)
{
    if (!item)
        return;
    const unsigned int count = ItemCount();
    p = std::clamp(p, 1u, count + 1);
    try {
        items_.insert(items_.begin() + (p - 1), item);
    } catch (...) {
        delete item;
        throw;
    }
    Measure(*item);
    if (station_ >= p)
        ++station_;
    if (update)
        UpdateItems(redraw);
}

void CComboBox::AppendItem(CComboItem* item, bool update, bool redraw)
{
    InsertItem(item, ItemCount() + 1, update, redraw);
}

void CComboBox::PrependItem(CComboItem* item, bool update, bool redraw)
{
    InsertItem(item, 1, update, redraw);
}

void CComboBox::AppendTextItem(const CString& text, bool update, bool redraw)
{
    AppendItem(new CComboItem(*this, text, CFlags<unsigned int>(), 0, nullptr), update, redraw);
}

void CComboBox::PrependTextItem(const CString& text, bool update, bool redraw)
{
    PrependItem(new CComboItem(*this, text, CFlags<unsigned int>(), 0, nullptr), update, redraw);
}

void CComboBox::InsertTextItem(const CString& text, unsigned int p, bool update, bool redraw)
{
    InsertItem(new CComboItem(*this, text, CFlags<unsigned int>(), 0, nullptr), p, update, redraw);
}

void CComboBox::AppendDivider(bool update, bool redraw)
{
    AppendItem(new CComboItem(*this, CFlags<unsigned int>(CComboItem::kDivider), nullptr), update, redraw);
}

void CComboBox::PrependDivider(bool update, bool redraw)
{
    PrependItem(new CComboItem(*this, CFlags<unsigned int>(CComboItem::kDivider), nullptr), update, redraw);
}

void CComboBox::InsertDivider(unsigned int p, bool update, bool redraw)
{
    InsertItem(new CComboItem(*this, CFlags<unsigned int>(CComboItem::kDivider), nullptr), p, update, redraw);
}

void CComboBox::RemoveItem(unsigned int p, bool update, bool redraw)
{
    const unsigned int count = ItemCount();
    if (count == 0)
        return;
    p = std::clamp(p, 1u, count);
    CComboItem* item = items_[p - 1];
    items_.erase(items_.begin() + (p - 1));
    delete item;
    if (station_ >= p)
        --station_;
    if (update)
        UpdateItems(redraw);
}

void CComboBox::RemoveAllItems(bool update, bool redraw)
{
    while (!items_.empty()) {
        delete items_.back();
        items_.pop_back();
    }
    station_ = 0;
    if (update)
        UpdateItems(redraw);
}

void CComboBox::UpdateItems(bool redraw)
{
    if (comboFlags_ & kCombo_Editable) {
        if (CComboItem* item = GetStationItem(); item && edit_)
            edit_->SetString(item->GetText(), false, redraw);
    } else {
        RedrawContent(redraw);
    }
}

void CComboBox::UpdateItem(unsigned int p, bool redraw)
{
    CComboItem* item = GetItemByPosition(p);
    if (!item)
        return;
    Measure(*item);
    if (p == station_)
        UpdateItems(redraw);
}

bool CComboBox::ConfirmNudgePosition(unsigned int& p, bool backward)
{
    const unsigned int count = ItemCount();
    if (count == 0) {
        p = 0;
        return false;
    }
    p = std::clamp(p, 1u, count);
    while (!IsItemSelectable(p)) {
        if (backward ? p <= 1 : p >= count)
            return false;
        p += backward ? -1 : 1;
    }
    return true;
}

// --- Station and text

void CComboBox::SetStation(unsigned int p, bool redraw)
{
    p = std::min(p, ItemCount());
    if (p == station_)
        return;
    station_ = p;
    UpdateItems(redraw);
}

void CComboBox::SetListSelection(unsigned int p, bool redraw)
{
    if (!(comboFlags_ & kCombo_Editable))
        RedrawContent(redraw);
    else if (CComboItem* item = GetItemByPosition(p); item && edit_)
        edit_->SetString(item->GetText(), false, redraw);
}

CString CComboBox::PosToString(unsigned int p) const
{
    if (const CComboItem* item = GetItemByPosition(p))
        return item->GetText();
    return GetString();
}

unsigned int CComboBox::StringToPos(const CString& text) const
{
    for (bool caseSensitive : {true, false})
        for (unsigned int i = 0; i < ItemCount(); ++i)
            if (items_[i]->IsSelectable() && items_[i]->GetText().Compare(text, caseSensitive, true, true) == 0)
                return i + 1;
    return 0;
}

bool CComboBox::UpdateStringPos()
{
    unsigned int p = StringToPos(GetString());
    if (!IsItemSelectable(p))
        p = 0;
    if (p == station_)
        return false;
    station_ = p;
    return true;
}

void CComboBox::SendReason(int reason)
{
    if (!ID().IsNull())
        SendValue(CValueMessage(this, ID(), reason));
}

void CComboBox::StationChanged(unsigned int start, unsigned int old, unsigned int now, bool tracking, bool post)
{
    if (now == old || !GetSupervisor() || ID().IsNull())
        return;
    const CValMsg<unsigned int> message(this, ID(), tracking ? 7 : 2, now, old, start);
    if (post)
        CMessageEvent::Post(message, GetSupervisor(), CMessageEvent::kToDestination, 1);
    else
        SendValue(message);
}

void CComboBox::DoEditOn()
{
    SendReason(1);
}

void CComboBox::Changed()
{
    const unsigned int old = station_;
    const bool changed = UpdateStringPos();
    SendReason(2);
    if (changed)
        StationChanged(old, old, station_, false, false);
}

bool CComboBox::Entered()
{
    const unsigned int old = station_;
    const bool changed = UpdateStringPos();
    SendReason(5);
    if (changed)
        StationChanged(old, old, station_, false, false);
    return true;
}

bool CComboBox::SendEnteredCommand()
{
    return SendCommand(CCommandMessage(this, ID()));
}

bool CComboBox::IsValidKey(const CKeyboardMessage& m)
{
    return m.ID() == kMsg_KeyChar;
}

bool CComboBox::IsPassKey(const CKeyboardMessage& m)
{
    if (!(comboFlags_ & kPassTab))
        return false;
    return (m.ID() == kMsg_KeyDown && m.GetKey().GetKeyCode() == kNativeTab) || m.MatchesChar('\t');
}

bool CComboBox::PreprocessKey(const CKeyboardMessage& m, bool& passOn)
{
    passOn = false;
    const unsigned int mods = m.GetModifiers().GetFlags() & 15;
    const bool command = mods == CKeyboardMod::kCommand && !m.IsAutoRepeat();
    const unsigned int c = m.GetKey().GetChar() | 0x20;
    if (command && m.ID() == kMsg_KeyChar) {
        if (c == 'x') {
            DoCut();
            return true;
        }
        if (c == 'c') {
            DoCopy();
            return true;
        }
        if (c == 'v' && CanPaste()) {
            DoPaste();
            return true;
        }
        if (c == 'a') {
            SelectAll();
            return true;
        }
    }
    if (m.ID() == kMsg_KeyDown) {
        switch (m.GetKey().GetKeyCode()) {
        case kNativeF2:
            DoCut();
            return true;
        case kNativeF3:
            DoCopy();
            return true;
        case kNativeF4:
            DoPaste();
            return true;
        default:
            break;
        }
    }
    if (m.ID() == kMsg_KeyChar && m.IsOK()) {
        if (!listDropped_) {
            Entered();
            passOn = !SendEnteredCommand();
        }
        return false;
    }
    if (m.IsCancel())
        passOn = !listDropped_;
    return false;
}

// --- Geometry

CRectL CComboBox::GetItemFrame() const
{
    const CRectL b = GetBounds();
    return CRectL(b.left, b.top, b.right - DropDownButtonWidth(b.bottom - b.top), b.bottom);
}

CRectL CComboBox::GetItemRect() const
{
    const CRectL f = GetItemFrame();
    return CRectL(f.left + 3, f.top + 3, f.right - 3, f.bottom - 3);
}

CRectL CComboBox::GetPopupRect() const
{
    const CRectL b = GetBounds();
    return CRectL(b.right - DropDownButtonWidth(b.bottom - b.top), b.top, b.right, b.bottom);
}

CPointL CComboBox::GetMinSize() const
{
    CContext* context = GetContext();
    if (!context)
        return CPointL(0, 0);
    const CRectL frame = FrameSize();
    int width = 0;
    for (const CComboItem* item : items_)
        width = std::max(width,
                         CScrollBar::DefaultThickness() + frame.left + frame.right + 23
                             + context->StringWidth(item->GetText(), font_, CFlags<unsigned int>(1)));
    CFontMetrics m;
    context->FontMetrics(font_, m);
    return CPointL(width, DefaultHeight(m, false));
}

CPointL CComboBox::GetDefaultSize() const
{
    CContext* context = GetContext();
    if (!context)
        return CPointL(0, 0);
    const CRectL frame = FrameSize();
    CFontMetrics m;
    context->FontMetrics(font_, m);
    return CPointL(CScrollBar::DefaultThickness() + frame.left + frame.right + 23
                       + context->StringWidth(CString("To Do"), font_, CFlags<unsigned int>(1)),
                   DefaultHeight(m, false));
}

// --- Focus

CMessenger* CComboBox::GetDefaultBullseye()
{
    if (edit_ && edit_->CanBullseye())
        return edit_;
    return CSystemControl::GetDefaultBullseye();
}

CMessenger* CComboBox::GetRetireBullseye()
{
    if (edit_ && edit_->CanBullseye())
        return edit_;
    return CSystemControl::GetRetireBullseye();
}

void CComboBox::Bullseye_Activate()
{
    CSystemControl::Bullseye_Activate();
    if (IsActive())
        SetEditable(true);
    if (!focused_) {
        focused_ = true;
        UpdatePane();
    }
}

void CComboBox::Bullseye_Deactivate()
{
    SetEditable(false);
    CSystemControl::Bullseye_Deactivate();
    if (focused_) {
        focused_ = false;
        UpdatePane();
    }
}

// --- Input

void CComboBox::AdjustView(const CRectL& delta)
{
    CSystemControl::AdjustView(delta);
}

void CComboBox::SetFont(const CFont& font)
{
    font_ = font;
    if (IsVisible())
        InvalidateView();
}

void CComboBox::SetCursor(const CMouseState& m)
{
    if (IsEditable() && IsActive() && IsAble() && Inside(GetItemRect(), m.GetPosition()))
        IBeamCursor().Set();
    else
        ArrowCursor().Set();
}

void CComboBox::ClosePopdown()
{
    listDropped_ = false;
    CPopup::ClosePopupsTo(popdown_, false);
}

void CComboBox::Click(const CMouseClick& click)
{
    const CRectL hot = (comboFlags_ & kCombo_Editable) ? GetPopupRect() : GetView();
    if (!(IsAble() && IsActive() && ItemCount() > 0 && Inside(hot, click.GetPosition()))) {
        CPopup::ClosePopupsAbove(dynamic_cast<CPopup*>(GetWindow()), false);
        return;
    }
    if (!popdown_)
        popdown_ = new CComboPopdown(*this);
    if (popdown_->IsOpen())
        ClosePopdown();
    else
        listDropped_ = true;
    RedrawContent(CRegion(hot), true);
    if (!listDropped_)
        return;
    const CRectL b = GetBounds();
    CPointL anchor(b.left, b.bottom + 1);
    LocalToGlobal(anchor);
    CMouseClick global(click);
    CPointD p = click.GetPosition();
    LocalToGlobal(p);
    global.SetPosition(p);
    if (popdown_->PopupWithClick(global, anchor, 0.0, 0.0, [](double v) { return v; })) {
        ClosePopdown();
        RedrawContent(CRegion(hot), true);
    }
}

bool CComboBox::HandleCommand(const CCommandMessage& message)
{
    if (message.ID() == kMsg_PopupClosed && popdown_ && message.GetSender() == static_cast<CMessenger*>(popdown_)) {
        if (listDropped_) {
            listDropped_ = false;
            RedrawContent(CRegion(GetPopupRect()), true);
        }
        return true;
    }
    return CSystemControl::HandleCommand(message);
}

bool CComboBox::HandleMenu(const CMenuMessage& message)
{
    return CSystemControl::HandleMenu(message);
}

void CComboBox::Nudge(bool backward)
{
    const unsigned int old = station_;
    unsigned int p = backward ? (old < 2 ? 1 : old - 1) : old + 1;
    if (ConfirmNudgePosition(p, backward)) {
        SetStation(p, true);
        StationChanged(old, old, p, false, false);
    }
}

bool CComboBox::HandleKeyboard(const CKeyboardMessage& message)
{
    if (IsVisible() && IsActive() && IsAble() && !listDropped_) {
        if (message.MatchesKey(kKeyUp)) {
            Nudge(true);
            return true;
        }
        if (message.MatchesKey(kKeyDown)) {
            Nudge(false);
            return true;
        }
    }
    return CSystemControl::HandleKeyboard(message);
}

// --- Drawing

void CComboBox::Draw(const CViewState& s)
{
    CSystemPort* port = s.GetPort() ? s.GetPort() : GetPort();
    if (!port)
        return;
    CDrawTools* tools = CDrawTools::Get();
    const bool live = IsActive() && IsAble();
    const CBrush fill(listDropped_ ? tools->Color_DropDownPressFill()
                          : live   ? tools->Color_DropDownFill()
                                   : tools->Color_DropDownDisabledFill(),
                      kDrawCopy);
    const CRectL b = GetBounds();
    CRegion area;
    GetVisibleView(area);
    CRegion::IntersectF(area, CRegion(b), area);
    if (edit_) {
        CRectL f;
        edit_->GetEnclosureView(f);
        CRegion::DifferenceF(area, CRegion(f), area);
    }
    CRegion button;
    if (CRegion::IntersectF(CRegion(GetPopupRect()), s.GetDrawArea(), button) && !area.IsEmpty())
        PaintBehind(CViewState(*port, area));
    CPointL origin;
    CRegion clip;
    port->GetOriginAndClip(origin, clip);
    CRegion drawClip(area);
    LocalToPort(drawClip);
    CRegion::IntersectF(drawClip, clip, drawClip);
    port->SetOriginAndClip(origin, drawClip);
    {
        CWidgetSkin skin(this, b, port);
        skin.DrawDropDown(b, live, listDropped_, false);
    }
    port->SetOriginAndClip(origin, clip);
    const CRectL itemRect = GetItemRect();
    if (!(comboFlags_ & kCombo_Editable) && GetStationItem()) {
        CRegion itemClip(itemRect);
        LocalToPort(itemClip);
        CRegion::IntersectF(itemClip, clip, itemClip);
        port->SetOriginAndClip(origin, itemClip);
        GetStationItem()->Draw(*this, GetContext(), itemRect, CRegion(itemRect), fill, nullptr, false, false);
        port->SetOriginAndClip(origin, clip);
    } else if (!edit_) {
        port->FillRect(itemRect, fill);
    } else {
        edit_->RedrawAll(true);
    }
}

} // namespace Kalvex
