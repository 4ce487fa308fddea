/*
 * Keeps a column of items in the cell sheet's cell list and sizes the cells to fit them. Each item
 * measures and draws itself in the list box's font, and the cells then share the widest width and
 * one height. Inserting and removing change the cell list at once, but the sheet learns the new
 * count and size in UpdateItems, so a batch of edits can pass update as false and call UpdateItems
 * once at the end. The widest width is cached until InvalidateItemsWidth, while the height is
 * worked out on each request.
 */
#include "framework/sheets/CListBox.h"

#include <algorithm>

#include "framework/drawing/CDrawTools.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/pixels/CImagePort.h"

namespace Kalvex {

namespace {

// A single static builder; GetBuilder hands out its address, so callers must not delete it.
CPaneBuilder<CListBox> gListBoxBuilder("CListBox");

CString Localised(const CString& text)
{
    // Works on a copy, because ConvertTokstring changes the string it is called on and the callers
    // pass const references.
    CString s(text);
    s.ConvertTokstring();
    return s;
}

unsigned int ItemFlags(CFlags<unsigned int> flags)
{
    // A divider is never enabled.
    unsigned int f = flags.Value();
    // A flag value of kDivider alone (2) becomes 3, so IsEnabled is false for a divider as soon as
    // it is built.
    if (f & CListBoxItem::kDivider)
        f |= CListBoxItem::kDisabled;
    return f;
}

} // namespace

// --- Items

CListBoxItem::CListBoxItem(CListBox& box, CFlags<unsigned int> flags, void* data)
    : CCellSheetItem(box), flags_(ItemFlags(flags)), data_(data)
{}

CListBoxItem::CListBoxItem(CListBox& box, const CString& text, CFlags<unsigned int> flags, int indent, void* data)
    : CCellSheetItem(box), flags_(ItemFlags(flags)), text_(Localised(text)), indent_(indent), data_(data)
{}

// The item keeps its own copy of the icon. An icon space below 1 stands for the icon's own width:
// an icon 16 wide passed with 0 reserves 16, and passed with 24 reserves 24, which lets texts line
// up beside icons of different widths.
CListBoxItem::CListBoxItem(CListBox& box, const CString& text, const CIconSet& icon, CFlags<unsigned int> flags,
                           int indent, int iconSpace, void* data)
    : CCellSheetItem(box), flags_(ItemFlags(flags)), text_(Localised(text)), icon_(new CIconSet(icon)), indent_(indent),
      iconSpace_(iconSpace < 1 ? icon.Width() : iconSpace), data_(data)
{}

CListBoxItem::~CListBoxItem()
{
    delete icon_;
}

CListBox* CListBoxItem::GetListBox() const
{
    // The cast holds because every constructor of the item takes a CListBox as its sheet.
    return static_cast<CListBox*>(&GetSheet());
}

// Changes the flag only and redraws nothing, so a caller that wants the new state on screen has to
// redraw.
void CListBoxItem::SetEnabled(bool on)
{
    if (IsEnabled() != on)
        flags_ = on ? flags_ & ~kDisabled : flags_ | kDisabled;
}

// Called after any change that can alter the item's size. The item's own size and the list's
// cached width are dropped first, because UpdateItemsSize would otherwise compare the cell size
// with the old width and leave it alone.
void CListBoxItem::Changed(bool now)
{
    InvalidateSize();
    GetListBox()->InvalidateItemsWidth();
    GetListBox()->UpdateItemsSize();
    RedrawCell(now);
}

void CListBoxItem::SetText(const CString& text, bool now)
{
    text_ = Localised(text);
    Changed(now);
}

void CListBoxItem::SetIcon(const CIconSet& icon, bool now)
{
    // Copied before the old icon is deleted, so that passing the item's own icon back in still
    // works.
    CIconSet* copy = new CIconSet(icon);
    delete icon_;
    icon_ = copy;
    Changed(now);
}

void CListBoxItem::SetIconSpace(int space, bool now)
{
    iconSpace_ = space;
    Changed(now);
}

void CListBoxItem::SetIndent(int indent, bool now)
{
    indent_ = indent;
    Changed(now);
}

void CListBoxItem::ClearIcon(bool now)
{
    delete icon_;
    icon_ = nullptr;
    Changed(now);
}

// The available size is ignored. With an indent of 10, an icon space of 16 and a text 40 wide, the
// width is 10 + 2 + 16 + 2 + 40 + 2 = 72. A divider asks for no width, so it never widens the
// list. The height is the one shared by the whole list.
CPointL CListBoxItem::CalculateSize(const CPointL&)
{
    CListBox& box = *GetListBox();
    int width = 0;
    if (!IsDivider()) {
        width = indent_;
        if (icon_)
            width += 2 + iconSpace_;
        if (!text_.IsEmpty())
            width += 2 + box.MeasuringPort().StringWidth(text_, box.GetFont(), CFlags<unsigned int>(1));
        width += 2;
    }
    return CPointL(width, box.GetItemsHeight());
}

void CListBoxItem::DrawCell(int index, const CRectL& cellRect, const CRectL& frameRect, CRegion& remaining,
                            CRegion& frames, CRegion&)
{
    CListBox& box = *GetListBox();
    const bool enabled = box.IsAble() && IsEnabled() && !IsDivider();
    const bool active = box.IsActive();
    // The highlight shows only while the list is active and able; an item keeps its selected state
    // in the meantime but is drawn plain.
    const bool selected = enabled && active && IsSelected();
    CDrawTools* tools = CDrawTools::Get();
    if (CSystemPort* port = box.GetPort()) {
        if (selected)
            port->FillRect(cellRect, tools->Brush_3DHighlight());
        else
            box.EraseSheetCell(index, remaining, cellRect);
        // The vertical middle anchors the icon, the text and the divider line alike: a cell from
        // 20 to 40 puts them at 30.
        const int mid = cellRect.top + (cellRect.bottom - cellRect.top) / 2;
        if (IsDivider()) {
            port->FillRect(CRectL(cellRect.left, mid, cellRect.right, mid + 1), tools->Brush_DimBorder());
        } else {
            int x = cellRect.left + indent_;
            if (icon_) {
                port->Plot(icon_->State(enabled, active, selected, false), CPointL(x + 2, mid), 0, 0.5, nullptr);
                x += 2 + iconSpace_;
            }
            if (!text_.IsEmpty()) {
                CFont font(box.GetFont());
                font.SetForeground(selected ? tools->Color_ButtonText() : tools->Color_3DTextNormal());
                port->DrawString(text_, CPointL(x + 2, mid), font, kAlign_Left, 2,
                                 CFlags<unsigned int>(enabled && active ? 1u : 3u));
            }
        }
    }
    // Done even without a port. The cell is taken out of the remaining region so that later
    // painting does not cover it.
    CRegion::UnionF(frames, CRegion(frameRect), frames);
    CRegion::DifferenceF(remaining, CRegion(cellRect), remaining);
}

// --- The list box

CPaneBuilder<CListBox>* CListBox::GetBuilder()
{
    return &gListBoxBuilder;
}

CView* CPaneBuilder<CListBox>::Build(CView& parent, CExpressView& ev)
{
    return new CListBox(parent, ev);
}

// Moves the five list option bits up by five: kListBox_MultiSelect | kListBox_TrackSelect is 5 and
// becomes 160. Bits above the fifth are dropped.
CFlags<unsigned int> CListBox::MakeCellSheetFlags(CFlags<unsigned int> listOptions)
{
    return CFlags<unsigned int>(((listOptions.Value() & 31u) << 5) | kCellSheet_OneDimension);
}

CListBox::CListBox(CView& parent, CExpressView& layout)
    : CCellSheet(parent, layout, LumoFrame(layout, &parent),
                 LumoViewOptions(layout, kView_ContextClick, kView_InvalidOnActivate, kView_DrawParts),
                 LumoViewBinding(layout, 0xC202u), LumoViewID(layout, CObjID()),
                 MakeCellSheetFlags(LumoListOptions(layout, 0u)), CRectL(), CPointL(), CPointL(), 0),
      font_(LumoControlFont(layout))
{
    // Has to wait for the constructor body, since the default height is measured in font_, which
    // is set after the base class is built.
    SetDefaultCellSize();
}

CListBox::CListBox(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   CObjID id, CFlags<unsigned int> listOptions, const CFont& font, const CRectL& margin,
                   const CPointL& cellSize, const CPointL& spacing, int count)
    : CCellSheet(parent, frame, options, binding, id, MakeCellSheetFlags(listOptions), margin, cellSize, spacing,
                 count),
      font_(font)
{
    SetDefaultCellSize();
}

CListBox::CListBox(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                   CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> listOptions, const CFont& font,
                   const CRectL& margin, const CPointL& cellSize, const CPointL& spacing, int count)
    : CCellSheet(parent, layout, frame, options, binding, id, MakeCellSheetFlags(listOptions), margin, cellSize,
                 spacing, count),
      font_(font)
{
    SetDefaultCellSize();
}

// Waiting for the base class destructor would be too late, as font_ is destroyed before it runs.
CListBox::~CListBox()
{
    // The items read the font as they go.
    DisposeCells();
}

CSystemPort& CListBox::MeasuringPort() const
{
    if (CSystemPort* port = GetPort())
        return *port;
    // Text measures need no pixels, only a port to ask.
    static CImagePort offscreen(kImageFormatRGB, 32, 1, 1);
    // One port, made on first use, is shared by all list boxes that have none of their own.
    return offscreen;
}

// Fills in only the dimensions left below 1: a cell size of (0, 18) keeps its height of 18 and
// takes its width from the items.
void CListBox::SetDefaultCellSize()
{
    CPointL size = GetCellSize();
    if (size.h < 1)
        size.h = GetItemsWidth();
    if (size.v < 1)
        size.v = GetItemsHeight();
    if (size != GetCellSize())
        SetCellSize(size, false, false);
}

unsigned int CListBox::ItemCount() const
{
    CellList* list = GetCellList();
    return list ? unsigned(list->Count()) : 0u;
}

// Null for an index past the end, for a list not yet made and for a cell that is not a
// CListBoxItem.
CListBoxItem* CListBox::GetItemByIndex(unsigned int index) const
{
    CellList* list = GetCellList();
    if (!list || index >= list->Count())
        return nullptr;
    return dynamic_cast<CListBoxItem*>(list->Get(index));
}

CListBoxItem* CListBox::GetItemByPosition(unsigned int position) const
{
    return position == 0 ? nullptr : GetItemByIndex(position - 1);
}

// An item that is not found gives 0, the same as the first item; ItemToPosition tells the two
// apart.
unsigned int CListBox::ItemToIndex(const CListBoxItem& item) const
{
    const int i = CellItemIndex(&item);
    return i < 0 ? 0u : unsigned(i);
}

unsigned int CListBox::ItemToPosition(const CListBoxItem& item) const
{
    const int i = CellItemIndex(&item);
    return i < 0 ? 0u : unsigned(i) + 1;
}

// With several cells selected, this is the one that GetSelected reports as first.
unsigned int CListBox::GetSelectedPosition() const
{
    int first = 0, last = 0, count = 0;
    return GetSelected(first, last, count) ? unsigned(first) + 1 : 0u;
}

// Position 0 or one past the last item clears the selection instead of being clamped.
void CListBox::SetSelectedPosition(unsigned int position, bool now)
{
    if (position >= 1 && position <= ItemCount())
        SelectCell(int(position - 1), false, false, 0, now);
    else
        SelectNone(0, now);
}

// Puts the item before the one now at the position. Positions 0 and 1 both mean the front, and
// anything past the end appends: with 3 items, position 9 becomes index min(9, 4) - 1 = 3. The
// list holds the pointer itself and RemoveItem deletes it, so the item must come from new. A null
// item is ignored.
void CListBox::InsertItem(CListBoxItem* item, unsigned int position, bool update, bool now)
{
    if (!item)
        return;
    CellList* list = GetCellList();
    if (!list) {
        list = new CellList(10 * sizeof(CCellSheetItem*));
        SetCellList(list);
    }
    const unsigned int index = position == 0 ? 0u : std::min(position, ItemCount() + 1) - 1;
    list->Insert(index, item);
    if (update)
        UpdateItems(now);
}

void CListBox::AppendItem(CListBoxItem* item, bool update, bool now)
{
    InsertItem(item, ItemCount() + 1, update, now);
}

void CListBox::PrependItem(CListBoxItem* item, bool update, bool now)
{
    InsertItem(item, 1, update, now);
}

void CListBox::AppendTextItem(const CString& text, bool update, bool now)
{
    AppendItem(new CListBoxItem(*this, text, CFlags<unsigned int>(), 0, nullptr), update, now);
}

void CListBox::PrependTextItem(const CString& text, bool update, bool now)
{
    PrependItem(new CListBoxItem(*this, text, CFlags<unsigned int>(), 0, nullptr), update, now);
}

void CListBox::InsertTextItem(const CString& text, unsigned int position, bool update, bool now)
{
    InsertItem(new CListBoxItem(*this, text, CFlags<unsigned int>(), 0, nullptr), position, update, now);
}

// Clamps rather than refuses: position 0 removes the first item and one past the end removes the
// last. The item is deleted, so pointers to it must not be used afterwards.
void CListBox::RemoveItem(unsigned int position, bool update, bool now)
{
    const unsigned int count = ItemCount();
    if (count == 0)
        return;
    const unsigned int p = position == 0 ? 1u : std::min(position, count);
    CellList* list = GetCellList();
    CCellSheetItem* item = list->Get(p - 1);
    list->RemoveAt(p - 1);
    delete item;
    if (update)
        UpdateItems(now);
}

void CListBox::RemoveAllItems(bool update, bool now)
{
    RemoveAllCells(false);
    SetCellList(new CellList(10 * sizeof(CCellSheetItem*)));
    if (update)
        UpdateItems(now);
}

// Brings the sheet in line with the cell list. The cached width is dropped before UpdateItemsSize
// measures, and the redraw comes last so that it uses the new count and size.
void CListBox::UpdateItems(bool now)
{
    ClearTransients();
    SetCellCount(int(ItemCount()), 0, false, false);
    InvalidateItemsWidth();
    UpdateItemsSize();
    RedrawView(now);
}

void CListBox::RebuildList(bool now)
{
    RebuildCells(now);
}

void CListBox::SetFont(const CFont& font)
{
    font_ = font;
    InvalidateView();
}

int CListBox::BuildCells()
{
    auto* list = new CellList(10 * sizeof(CCellSheetItem*));
    // Installed before BuildList runs, so that calls such as ItemCount or AppendItem made while
    // filling already work on the new list.
    SetCellList(list);
    BuildList(*list);
    return int(list->Count());
}

// No item reacts to the mouse passing over it.
bool CListBox::TestCellRollover(int, int, int, int& part)
{
    part = 0;
    return false;
}

// Replaces both dimensions, including a cell size that was given to the constructor.
void CListBox::UpdateItemsSize()
{
    const CPointL size(GetItemsWidth(), GetItemsHeight());
    if (size != GetCellSize())
        SetCellSize(size, false, false);
}

int CListBox::CalcItemsWidth()
{
    int widest = 0;
    for (unsigned int i = 0; i < ItemCount(); ++i)
        if (CCellSheetItem* item = GetCellList()->Get(i))
            widest = std::max(widest, item->GetSize().h);
    return widest;
}

int CListBox::CalcItemsIconHeight()
{
    int tallest = 0;
    for (unsigned int i = 0; i < ItemCount(); ++i)
        if (CListBoxItem* item = GetItemByIndex(i); item && item->GetIcon())
            tallest = std::max(tallest, item->GetIcon()->Height());
    return tallest;
}

// Any value from 0 up counts as measured, so an empty list caches 0 and stays at 0 until
// InvalidateItemsWidth is called.
int CListBox::GetItemsWidth()
{
    if (itemsWidth_ < 0)
        itemsWidth_ = CalcItemsWidth();
    return itemsWidth_;
}

// The font's line height plus 2, or the tallest icon plus 2 if that icon is taller than the text
// height. With ascent 12, descent 3 and leading 1 the text needs 18: an icon of 16 leaves it at
// 18, while one of 20 makes it 22.
int CListBox::GetItemsHeight()
{
    CFontMetrics m;
    MeasuringPort().FontMetrics(font_, m);
    const int text = m.ascent + m.descent + m.leading + 2;
    const int icon = CalcItemsIconHeight();
    return icon > text ? icon + 2 : text;
}

} // namespace Kalvex
