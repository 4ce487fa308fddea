// The cell sheet's selection and what the user does to it: click rules, keyboard
// moves, contextual clicks with per-cell menus, cursors, rollover and the routing
// of messages to the item whose context menu is up.
#include <algorithm>
#include <cmath>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CValueMessage.h"
#include "framework/sheets/CCellSheet.h"
#include "framework/ui/CMenu.h"

namespace Kalvex {

namespace {

// Framework key codes.
constexpr unsigned int kKeyHome = 0x84, kKeyEnd = 0x85, kKeyLeft = 0x8C, kKeyRight = 0x8D, kKeyUp = 0x8E,
                       kKeyDown = 0x8F;

CSelectionFlags Flags(int count, bool value = false)
{
    CSelectionFlags f;
    f.SetCountFilled(std::uint64_t(std::max(count, 0)), value);
    return f;
}

} // namespace

// --- Selection

int CCellSheet::ItemLimit() const
{
    return cells_ ? int(std::min<std::uint64_t>(std::uint64_t(count_), cells_->Count())) : 0;
}

bool CCellSheet::HasSelected() const
{
    for (int i = 0; i < ItemLimit(); ++i)
        if (CCellSheetItem* item = GetCellItem(i); item && item->IsSelected())
            return true;
    return false;
}

bool CCellSheet::GetSelected(int& first, int& last, int& count) const
{
    first = last = count = 0;
    for (int i = 0; i < ItemLimit(); ++i) {
        CCellSheetItem* item = GetCellItem(i);
        if (!item || !item->IsSelected())
            continue;
        if (count == 0)
            first = i;
        last = i;
        ++count;
    }
    return count > 0;
}

bool CCellSheet::GetSelection(CSelectionFlags& flags) const
{
    flags.Clear();
    flags.SetCountFilled(std::uint64_t(count_), false);
    bool any = false;
    for (int i = 0; i < ItemLimit(); ++i)
        if (CCellSheetItem* item = GetCellItem(i); item && item->IsSelected())
            flags[std::uint64_t(i)] = any = true;
    return any;
}

bool CCellSheet::SetSelection(const CSelectionFlags& flags, int reason, bool now)
{
    CRegion update;
    bool changed = false;
    // Cells past the item list have no item and are never selected.
    for (int i = 0; i < ItemLimit(); ++i) {
        CCellSheetItem* item = GetCellItem(i);
        // A shorter array leaves the cells past its end unselected.
        const bool want = std::uint64_t(i) < flags.Count() && flags[std::uint64_t(i)];
        if (!item || item->IsSelected() == want)
            continue;
        item->SetSelected(want);
        const CRegion frame = VisibleCellFrame(i);
        if (!frame.IsEmpty())
            CRegion::UnionF(update, frame, update);
        changed = true;
    }
    if (!update.IsEmpty())
        RedrawView(update, now);
    if (changed)
        SelectionChanged(reason, now);
    return changed;
}

void CCellSheet::SelectionChanged(int reason, bool)
{
    if (reason != 0 && !ID().IsNull())
        SendValue(CValueMessage(this, ID(), reason));
}

bool CCellSheet::SelectNone(int reason, bool now)
{
    anchor_ = -1;
    return SetSelection(CSelectionFlags(), reason, now);
}

bool CCellSheet::SelectAll(int reason, bool now)
{
    anchor_ = count_ - 1;
    return SetSelection(Flags(ItemLimit(), true), reason, now);
}

bool CCellSheet::SelectRange(int first, int last, bool now)
{
    CSelectionFlags f = Flags(count_);
    for (int i = std::max(first, 0); i <= std::min(last, count_ - 1); ++i)
        f[std::uint64_t(i)] = true;
    return SetSelection(f, 2, now);
}

bool CCellSheet::SelectCell(int index, bool extend, bool toggle, int reason, bool now)
{
    const int n = count_;
    auto set = [n](CSelectionFlags& f, int i, bool on) {
        if (i >= 0 && i < n)
            f[std::uint64_t(i)] = on;
    };
    CSelectionFlags f = Flags(n);
    int first = 0, last = 0, selected = 0;
    GetSelected(first, last, selected);
    auto toggleOnly = [&]() {
        GetSelection(f);
        const bool on = index >= 0 && index < n && !f[std::uint64_t(index)];
        set(f, index, on);
        anchor_ = on ? index : -1;
    };
    if (!extend && !toggle) {
        set(f, index, true);
        anchor_ = index;
    } else if (!extend) {
        toggleOnly();
    } else if (selected == 0) {
        set(f, index, true);
        anchor_ = index;
    } else if (!toggle) {
        const int from = index < first ? index : first, to = index < first ? last : index;
        for (int i = from; i <= to; ++i)
            set(f, i, true);
        anchor_ = index;
    } else if (anchor_ >= 0 && anchor_ < n) {
        GetSelection(f);
        for (int i = std::min(anchor_, index); i <= std::max(anchor_, index); ++i)
            set(f, i, true);
        anchor_ = index;
    } else {
        toggleOnly();
    }
    return SetSelection(f, reason, now);
}

void CCellSheet::ScrollCellIntoView(int index, bool minimal)
{
    if (index < 0 || index >= count_)
        return;
    const CRectL frame = GetCellFrame(IndexToCell(index));
    if (minimal)
        ScrollMinToExpose(frame, true, true, false);
    else
        ScrollToRect(frame, true, false);
}

// --- Keyboard moves

void CCellSheet::SelectFirstItem()
{
    if (count_ <= 0)
        return;
    anchor_ = 0;
    CSelectionFlags f = Flags(count_);
    f[0] = true;
    SetSelection(f, 2, false);
    ScrollCellIntoView(0, false);
}

void CCellSheet::SelectLastItem()
{
    if (count_ <= 0)
        return;
    anchor_ = count_ - 1;
    CSelectionFlags f = Flags(count_);
    f[std::uint64_t(count_ - 1)] = true;
    SetSelection(f, 2, false);
    ScrollCellIntoView(count_ - 1, false);
}

// The keyboard's move: target alone, or joined to the selection when extending.
void CCellSheet::MoveSelectionTo(int target, bool multi, bool changed)
{
    if (changed) {
        if (!multi) {
            CSelectionFlags f = Flags(count_);
            f[std::uint64_t(target)] = true;
            SetSelection(f, 2, false);
        } else {
            SelectCell(target, true, false, 2, false);
        }
    }
    ScrollCellIntoView(target, false);
}

void CCellSheet::SelectItemToRight(bool extend)
{
    if (count_ <= 0)
        return;
    int first = 0, last = 0, n = 0;
    if (!GetSelected(first, last, n)) {
        SelectFirstItem();
        return;
    }
    const bool multi = extend && HasOption(kCellSheet_MultiSelect);
    const int target = last < count_ - 1 ? last + 1 : last;
    MoveSelectionTo(target, multi, (multi ? first : target) != first || target != last);
}

void CCellSheet::SelectItemBelow(bool extend)
{
    if (count_ <= 0)
        return;
    int first = 0, last = 0, n = 0;
    if (!GetSelected(first, last, n)) {
        SelectFirstItem();
        return;
    }
    const bool multi = extend && HasOption(kCellSheet_MultiSelect);
    const int columns = std::max(matrix_.h, 1);
    int target = last + columns;
    if (target >= count_)
        target = (count_ - 1) / columns == target / columns ? count_ - 1 : last;
    MoveSelectionTo(target, multi, (multi ? first : target) != first || target != last);
}

void CCellSheet::SelectItemToLeft(bool extend)
{
    if (count_ <= 0)
        return;
    int first = 0, last = 0, n = 0;
    if (!GetSelected(first, last, n)) {
        SelectLastItem();
        return;
    }
    const bool multi = extend && HasOption(kCellSheet_MultiSelect);
    const int target = first > 0 ? first - 1 : first;
    MoveSelectionTo(target, multi, target != first || (multi ? last : target) != last);
}

void CCellSheet::SelectItemAbove(bool extend)
{
    if (count_ <= 0)
        return;
    int first = 0, last = 0, n = 0;
    if (!GetSelected(first, last, n)) {
        SelectLastItem();
        return;
    }
    const bool multi = extend && HasOption(kCellSheet_MultiSelect);
    int target = first - std::max(matrix_.h, 1);
    if (target < 0)
        target = first;
    MoveSelectionTo(target, multi, target != first || (multi ? last : target) != last);
}

// --- Keys

bool CCellSheet::HandleKeyboard(const CKeyboardMessage& message)
{
    if (IsVisible() && IsEnabledAndActive()) {
        CCellSheetItem* item = contextCell_ >= 0 ? GetCellItem(contextCell_) : nullptr;
        if (item && item->HandleKeyboard(message))
            return true;
        if (HandleSheetKeyboard(message))
            return true;
    }
    return CSheet::HandleKeyboard(message);
}

bool CCellSheet::HandleSheetKeyboard(const CKeyboardMessage& message)
{
    if (IsVisible() && IsEnabledAndActive() && !IsEditFieldOpen()) {
        const unsigned int mods = message.GetModifiers().GetFlags();
        const bool plain = (mods & (CKeyboardMod::kCommand | CKeyboardMod::kOption | CKeyboardMod::kControl)) == 0;
        const bool shift = mods & CKeyboardMod::kShift;
        const bool none = (mods & 15) == 0;
        if (plain && message.MatchesKey(kKeyRight)) {
            SelectItemToRight(shift);
            return true;
        }
        if (plain && message.MatchesKey(kKeyLeft)) {
            SelectItemToLeft(shift);
            return true;
        }
        if (plain && message.MatchesKey(kKeyDown)) {
            SelectItemBelow(shift);
            return true;
        }
        if (plain && message.MatchesKey(kKeyUp)) {
            SelectItemAbove(shift);
            return true;
        }
        if (none && message.MatchesKey(kKeyHome)) {
            SelectFirstItem();
            return true;
        }
        if (none && message.MatchesKey(kKeyEnd)) {
            SelectLastItem();
            return true;
        }
    }
    return CSheet::HandleSheetKeyboard(message);
}

// --- Clicks

bool CCellSheet::HitCell(const CPointD& where, int& index, int& x, int& y)
{
    const CPointL p(int(std::floor(where.h)), int(std::floor(where.v)));
    if (!GetCellByLocation(p, &index))
        return false;
    const CRectL r = GetCellRect(IndexToCell(index));
    x = p.h - r.left;
    y = p.v - r.top;
    return true;
}

void CCellSheet::Click(const CMouseClick& c)
{
    if (!IsEnabledAndActive()) {
        clickCell_ = -1;
        return;
    }
    int index = -1, x = 0, y = 0;
    if (!HitCell(c.GetPosition(), index, x, y)) {
        clickCell_ = -1;
        ClickNothing(c);
        return;
    }
    if (index != clickCell_) {
        clickCell_ = index;
        SetFirstClick(c);
    }
    if (CCellSheetItem* item = GetCellItem(index))
        item->ClickCell(c, index, x, y);
    else
        ClickSheetCell(c, index, x, y);
}

bool CCellSheet::MultiClick(const CMouseClick& c, unsigned int count)
{
    int index = -1, x = 0, y = 0;
    if (IsEnabledAndActive() && HitCell(c.GetPosition(), index, x, y)) {
        if (index != clickCell_) {
            ResetMultiClick();
            clickCell_ = index;
            return false;
        }
        if (CCellSheetItem* item = GetCellItem(index))
            return item->MultiClickCell(c, count, index, x, y);
        return MultiClickSheetCell(c, count, index, x, y);
    }
    clickCell_ = -1;
    return false;
}

void CCellSheet::ClickContextual(const CMouseClick& c)
{
    clickCell_ = -1;
    if (!IsEnabledAndActive())
        return;
    int index = -1, x = 0, y = 0;
    if (!HitCell(c.GetPosition(), index, x, y))
        ClickNothingContext(c);
    else if (CCellSheetItem* item = GetCellItem(index))
        item->ClickCellContext(c, index, x, y);
    else
        ClickSheetCellContext(c, index, x, y);
}

void CCellSheet::ClickNothing(const CMouseClick&)
{
    if (HasOption(kCellSheet_DeselectOutside))
        SelectNone(2, true);
}

void CCellSheet::ClickNothingContext(const CMouseClick& click)
{
    if (CMenu* menu = GetNothingContextMenu())
        ClickContextMenu(click, *menu, -1);
    else
        ClickNothing(click);
}

void CCellSheet::ClickSheetCell(const CMouseClick& click, int index, int, int)
{
    bool extend = false, toggle = false;
    if (HasOption(kCellSheet_MultiSelect)) {
        extend = click.GetModifiers().Shift();
        toggle = click.GetModifiers().Command() && !HasOption(kCellSheet_ContiguousSelect);
    }
    SelectCell(index, extend, toggle, 2, false);
}

void CCellSheet::ClickSheetCellContext(const CMouseClick& click, int index, int x, int y)
{
    bool select = false;
    CCellSheetItem* item = GetCellItem(index);
    CMenu* menu = item ? item->GetCellContextMenu(index, x, y, &select) : GetSheetCellContextMenu(index, x, y, &select);
    if (!menu) {
        if (item)
            item->ClickCell(click, index, x, y);
        else
            ClickSheetCell(click, index, x, y);
        return;
    }
    if (select)
        SelectCell(index, false, false, 2, true);
    ClickContextMenu(click, *menu, index);
}

void CCellSheet::ClickContextMenu(const CMouseClick& click, CMenu& menu, int index)
{
    CMouseClick where(click);
    CPointD p = where.GetPosition();
    LocalToGlobal(p);
    p.h += 4;
    where.SetPosition(p);
    contextCell_ = index;
    if (index >= 0)
        RedrawCell(index, true);
    menu.Popup(this, where, 0, 0, nullptr);
    contextCell_ = -1;
    if (index >= 0)
        RedrawCell(index, true);
}

CMenu* CCellSheet::GetNothingContextMenu()
{
    return GetSheetContextMenu();
}

CMenu* CCellSheet::GetSheetCellContextMenu(int, int, int, bool*)
{
    return GetSheetContextMenu();
}

// --- Cursors

void CCellSheet::SetCursor(const CMouseState& m)
{
    int index = -1, x = 0, y = 0;
    if (!HitCell(m.GetPosition(), index, x, y))
        SetNothingCursor(m);
    else if (CCellSheetItem* item = GetCellItem(index))
        item->SetCellCursor(m, index, x, y);
    else
        SetSheetCellCursor(m, index, x, y);
}

void CCellSheet::SetContextualCursor(const CMouseState& m)
{
    int index = -1, x = 0, y = 0;
    if (!HitCell(m.GetPosition(), index, x, y))
        SetNothingContextCursor(m);
    else if (CCellSheetItem* item = GetCellItem(index))
        item->SetCellContextCursor(m, index, x, y);
    else
        SetSheetCellContextCursor(m, index, x, y);
}

void CCellSheet::SetNothingCursor(const CMouseState& state)
{
    CSheet::SetCursor(state);
}

void CCellSheet::SetSheetCellCursor(const CMouseState& state, int, int, int)
{
    CSheet::SetCursor(state);
}

void CCellSheet::SetNothingContextCursor(const CMouseState& state)
{
    if (GetNothingContextMenu())
        CSheet::SetContextualCursor(state);
    else
        SetNothingCursor(state);
}

void CCellSheet::SetSheetCellContextCursor(const CMouseState& state, int index, int x, int y)
{
    CCellSheetItem* item = GetCellItem(index);
    CMenu* menu = item ? item->GetCellContextMenu(index, x, y, nullptr) : GetSheetCellContextMenu(index, x, y, nullptr);
    if (menu)
        CSheet::SetContextualCursor(state);
    else if (item)
        item->SetCellCursor(state, index, x, y);
    else
        SetSheetCellCursor(state, index, x, y);
}

// --- Rollover

bool CCellSheet::TestCellRollover(int, int, int, int& part)
{
    part = 0;
    return true;
}

void CCellSheet::MouseEnter(const CMouseState& m)
{
    HandleRollover(m);
}

void CCellSheet::MouseMove(const CMouseState& m)
{
    HandleRollover(m);
}

void CCellSheet::MouseMoveContextual(const CMouseState& m)
{
    HandleRollover(m);
}

void CCellSheet::MouseLeave()
{
    SetRolloverCell(-1, 0, true);
}

void CCellSheet::HandleRollover(const CMouseState& state)
{
    int index = -1, part = 0, x = 0, y = 0;
    if (IsEnabledAndActive() && HitCell(state.GetPosition(), index, x, y)) {
        CCellSheetItem* item = GetCellItem(index);
        const bool takes = item ? item->TestRollover(index, x, y, part) : TestCellRollover(index, x, y, part);
        if (!takes)
            index = -1, part = 0;
    } else {
        index = -1;
    }
    SetRolloverCell(index, part, true);
}

void CCellSheet::SetRolloverCell(int index, int part, bool now)
{
    if (index == rolloverCell_ && part == rolloverPart_)
        return;
    const int old = rolloverCell_;
    rolloverCell_ = index;
    rolloverPart_ = part;
    bool redrawn = false;
    if (index != old && old >= 0) {
        RedrawCell(old, now);
        redrawn = true;
    }
    if (index >= 0) {
        RedrawCell(index, now);
        redrawn = true;
    }
    if (redrawn && now && IsVisible())
        UpdateView();
}

// --- Messages

bool CCellSheet::HandleMenu(const CMenuMessage& message)
{
    CCellSheetItem* item = contextCell_ >= 0 ? GetCellItem(contextCell_) : nullptr;
    if (item && item->HandleMenu(message))
        return true;
    if (HandleSheetMenu(message))
        return true;
    return CSheet::HandleMenu(message);
}

bool CCellSheet::HandleCommand(const CCommandMessage& message)
{
    CCellSheetItem* item = contextCell_ >= 0 ? GetCellItem(contextCell_) : nullptr;
    if (item && item->HandleCommand(message))
        return true;
    if (HandleSheetCommand(message))
        return true;
    return CSheet::HandleCommand(message);
}

bool CCellSheet::HandleValue(const CValueMessage& message)
{
    CCellSheetItem* item = contextCell_ >= 0 ? GetCellItem(contextCell_) : nullptr;
    if (item && item->HandleValue(message))
        return true;
    if (HandleSheetValue(message))
        return true;
    return CSheet::HandleValue(message);
}

bool CCellSheet::HandleSheetMenu(const CMenuMessage& m)
{
    CSheet::HandleSheetMenu(m);
    return false;
}

bool CCellSheet::HandleSheetCommand(const CCommandMessage& m)
{
    CSheet::HandleSheetCommand(m);
    return false;
}

bool CCellSheet::HandleSheetValue(const CValueMessage& m)
{
    CSheet::HandleSheetValue(m);
    return false;
}

} // namespace Kalvex
