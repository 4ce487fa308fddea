/*
 * Runs the dropped list: a popup window holding a scroller, which holds a sheet with one row per
 * item. Pointer moves and the list's own keys end in ChangeStation, which writes the station to
 * the combo box at once and reports it as tracking. Confirming sends one last report measured from
 * the opening station, and cancelling goes back to that station. Rows count from 0 and stations
 * from 1, so each crossing adds or takes away 1. Closing disposes of the sheet, so it must come
 * last in a sheet method.
 */
#include "framework/sheets/CComboPopdown.h"

#include <algorithm>
#include <cmath>

#include "framework/controls/drawn/CScroller.h"
#include "framework/controls/drawn/CViewTracker.h"
#include "framework/controls/drawn/ScrollbarGeometry.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/sheets/CComboBox.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CWindowState.h"

namespace Kalvex {

const CObjID kID_ComboPopdownScroller("Kalvex/ComboPopdown/Scroller");
const CObjID kID_ComboPopdownSheet("Kalvex/ComboPopdown/Sheet");

namespace {

constexpr unsigned int kKeyHome = 132, kKeyEnd = 133, kKeyUp = 142, kKeyDown = 143;

// Width in h, height in v: left 10, right 110, top 20, bottom 38 gives 100 by 18.
CPointL RectSize(const CRectL& r)
{
    return CPointL(r.right - r.left, r.bottom - r.top);
}

} // namespace

// --- The popup window

CComboPopdown::CComboPopdown(CComboBox& combo)
    : CPopup(combo, CFlags<unsigned int>(kWin_CanBullseye), CWindowState(), kID_ComboBoxPopdown), combo_(&combo)
{}

CComboPopdown::~CComboPopdown()
{
    // A window disposed before it is deleted has let its sheet go already.
    DoDispose();
}

// Null before DoBuild and again after DoDispose.
CView* CComboPopdown::PopupView() const
{
    return sheet_;
}

// Height is rows times row height, cut to the desktop less 50. With 40 items, a limit of 32 and
// rows 18 high it is 576; a desktop 500 high cuts that to 450, and the scroller reaches the rest.
CPointL CComboPopdown::PopupSize() const
{
    const int row = RectSize(combo_->GetItemRect()).v;
    // The floor of 1 is applied before the cast, as a limit of -1 would turn into a huge unsigned
    // number and 0 would show no rows.
    const int rows = int(std::min<unsigned int>(combo_->ItemCount(), unsigned(std::max(combo_->GetMaxItems(), 1))));
    int height = rows * row;
    const int width = std::max(combo_->GetListWidth(), RectSize(combo_->GetBounds()).h);
    CRectL desk;
    if (CDesktop* desktop = CDesktop::Get(true))
        desktop->GetDeskBounds(desk);
    const int room = desk.bottom - desk.top - 50;
    if (height > room)
        // A desktop too small for even one row still gets one.
        height = rows > 0 ? std::max(room, row) : room;
    // With no items, a desktop 40 high leaves room at -10 and so height at -10, which becomes 0
    // here.
    return CPointL(width, std::max(height, 0));
}

bool CComboPopdown::PopupWithClick(const CMouseClick& click, const CPointL& anchor, double h_, double v_,
                                   const std::function<double(double)>&)
{
    // Saved before the popup runs, because tracking overwrites the box's station as the pointer
    // moves.
    savedStation_ = combo_->GetStation();
    // The caller's function is ignored; one that returns its argument unchanged takes its place.
    if (CPopup::PopupWithClick(click, anchor, h_, v_, [](double v) { return v; }))
        return true;
    combo_->SetStation(savedStation_, false);
    if (sheet_)
        sheet_->RedrawCell(int(savedStation_) - 1, true);
    // Clears the mark set by Escape in TrackKeyboard, so that it isn't left over for the next
    // popup.
    SetClosing(false);
    return false;
}

void CComboPopdown::DoBuild()
{
    CPopup::DoBuild();
    // A repeated build keeps the existing views; making new ones would leak them.
    if (sheet_)
        return;
    scroller_ =
        new CScroller(*this, GetBounds(), CFlags<unsigned int>(kView_Target), CFlags<unsigned int>(kBind_Sizeable),
                      kID_ComboPopdownScroller, CRectL(),
                      CFlags<unsigned int>(kScroller_YBar | kScroller_AutoHideScrollBars), 0, kScrollbarStyle_Default);
    CRectL interior;
    // The sheet's frame is the scroller's inner area, so the scroller has to exist first.
    scroller_->GetInterior(interior, kInterior_ScrollerPane);
    sheet_ = new CComboSheet(*combo_, *this, *scroller_, interior);
}

// Can run on closing and again from the destructor: the pointers are nulled, and deleting null
// does nothing. The sheet goes before the scroller that is its parent.
void CComboPopdown::DoDispose()
{
    delete sheet_;
    sheet_ = nullptr;
    delete scroller_;
    scroller_ = nullptr;
}

void CComboPopdown::MouseLeave()
{
    combo_->SetStation(savedStation_, true);
}

// --- The sheet

CComboSheet::CComboSheet(CComboBox& combo, CComboPopdown& popdown, CView& parent, const CRectL& frame)
    : CCellSheet(parent, frame, CFlags<unsigned int>(kView_Bullseye),
                 CFlags<unsigned int>(kBind_Sizeable | kBind_YScrollable | kBind_LimitTopLeft), kID_ComboPopdownSheet,
                 CFlags<unsigned int>(kCellSheet_OneDimension), CRectL(), CPointL(), CPointL(), 0),
      combo_(&combo), popdown_(&popdown), openingStation_(combo.GetStation()), beginStation_(combo.GetStation()),
      currentStation_(combo.GetStation())
{
    SetCellSize(RectSize(combo.GetItemRect()), false, false);
    // The rows exist at once, whether or not the window initialises its views later.
    SetCellCount(BuildCells(), 0, false, true);
}

// Counted once, in the constructor; items added while the sheet exists get no row from here.
int CComboSheet::BuildCells()
{
    return int(combo_->ItemCount());
}

void CComboSheet::InitializeView()
{
    CCellSheet::InitializeView();
    // Station 0 has no row; it would ask for row -1.
    if (combo_->GetStation() > 0)
        ScrollCellIntoView(int(combo_->GetStation()) - 1, false);
}

// The whole cell is a single part, so any point in it counts.
bool CComboSheet::TestCellRollover(int, int, int, int& part)
{
    part = 0;
    return true;
}

bool CComboSheet::IsAutoScrollLocation(const CPointD& p, CTracker*)
{
    // A drag that starts on the combo box is outside the list at first and must not scroll it
    // until the pointer has been inside.
    if (!entered_)
        return false;
    const CRectL v = GetView();
    return p.h < v.left || p.h >= v.right || p.v < v.top || p.v >= v.bottom;
}

// Moves the choice to p, or to none for 0. If p is current already, nothing is reported and at
// most its row is scrolled into view.
void CComboSheet::ChangeStation(unsigned int p, bool tracking, bool post, bool scroll)
{
    if (p == currentStation_) {
        if (p != 0 && scroll) {
            ScrollCellIntoView(int(p) - 1, false);
            RedrawView(true);
        }
        return;
    }
    // Must precede the redraws: DrawSheetCell highlights the row that matches the box's station,
    // so the old row would otherwise be drawn highlighted again.
    combo_->SetStation(p, true);
    const unsigned int old = currentStation_;
    if (old != 0)
        RedrawCell(int(old) - 1, true);
    if (p != 0) {
        RedrawCell(int(p) - 1, true);
        currentStation_ = p;
        if (scroll)
            ScrollCellIntoView(int(p) - 1, false);
    } else {
        currentStation_ = 0;
    }
    combo_->StationChanged(openingStation_, old, p, tracking, post);
    RedrawView(true);
}

void CComboSheet::TrackList(const CMouseState& mouse)
{
    // Starting from beginStation_ means that a pointer off the rows or on a disabled one goes back
    // to it: begun at 2, moved to 5, then dragged outside, the station is 2 again.
    unsigned int p = beginStation_;
    const CPointD at = mouse.GetPosition();
    const CRectL v = GetView();
    const int x = int(at.h), y = int(at.v);
    if (x >= v.left && x < v.right && y >= v.top && y < v.bottom)
        entered_ = true;
    if (entered_) {
        int index = -1;
        if (GetCellByLocation(CPointL(int(std::lround(at.h)), int(std::lround(at.v))), &index)) {
            const CComboItem* item = combo_->GetItemByPosition(unsigned(index) + 1);
            if (item && item->IsEnabled())
                p = unsigned(index) + 1;
        }
    }
    ChangeStation(p, true, false, false);
}

bool CComboSheet::TrackBegin(CViewTracker& tracker)
{
    // Takes the box's present station, which may have changed since the sheet was built.
    // openingStation_ stays as it was.
    beginStation_ = currentStation_ = combo_->GetStation();
    TrackList(tracker.GetCurrentState());
    return true;
}

bool CComboSheet::TrackChange(CViewTracker& tracker, bool, bool)
{
    TrackList(tracker.GetCurrentState());
    return true;
}

bool CComboSheet::TrackKeyboard(CViewTracker&, const CKeyboardMessage& message)
{
    if (message.ID() != kMsg_KeyChar)
        return true;
    if (message.GetKey().GetChar() == 27) {
        // Back at the opening station, TrackEnd finds no difference and sends no final report.
        ChangeStation(openingStation_, true, true, true);
        popdown_->SetClosing(true);
        return false;
    }
    return true;
}

void CComboSheet::TrackEnd(CViewTracker&, bool)
{
    if (currentStation_ != openingStation_)
        combo_->StationChanged(openingStation_, openingStation_, currentStation_, false, true);
}

// Tracks the press until release. If the pointer never got inside the list, the list stays open,
// so a plain click on the combo box leaves it down for a second click.
void CComboSheet::Click(const CMouseClick& click)
{
    if (!IsAble() || !IsActive())
        return;
    {
        // The inner block destroys the tracker, which refers to this sheet, before the sheet can
        // be disposed of.
        CViewTracker tracker(*this, CFlags<unsigned int>(2u), nullptr);
        tracker.SetKeyEvents(true);
        tracker.TrackView(click, nullptr);
    }
    // Closing disposes this sheet: nothing may follow it.
    if (entered_)
        popdown_->Close();
}

void CComboSheet::Nudge(unsigned int p, bool backward)
{
    // p may be changed by this call, for instance to step past an item, and the changed value is
    // used.
    if (combo_->ConfirmNudgePosition(p, backward))
        ChangeStation(p, true, true, true);
}

bool CComboSheet::HandleKeyboard(const CKeyboardMessage& message)
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return CCellSheet::HandleKeyboard(message);
    if (message.IsOK()) {
        // Arrow keys have already set the box's station; this adds the final report, as TrackEnd
        // does for the mouse.
        if (currentStation_ != openingStation_)
            combo_->StationChanged(openingStation_, openingStation_, currentStation_, false, true);
        popdown_->Close();
        return true;
    }
    if (message.IsCancel()) {
        ChangeStation(openingStation_, true, true, true);
        popdown_->Close();
        return true;
    }
    if (message.MatchesKey(kKeyUp)) {
        // Stations 0 and 1 both give 1, as 0 - 1 would wrap round to a huge unsigned number.
        Nudge(currentStation_ < 2 ? 1 : currentStation_ - 1, true);
        return true;
    }
    if (message.MatchesKey(kKeyDown)) {
        Nudge(currentStation_ + 1, false);
        return true;
    }
    if (message.MatchesKey(kKeyHome)) {
        Nudge(1, false);
        return true;
    }
    if (message.MatchesKey(kKeyEnd)) {
        Nudge(combo_->ItemCount(), true);
        return true;
    }
    if (combo_->HandleKeyboard(message))
        return true;
    // Calls CView and not CCellSheet, so the base sheet's own key handling is bypassed while the
    // list is active.
    return CView::HandleKeyboard(message);
}

void CComboSheet::DrawSheetCell(int index, const CRectL& cellRect, const CRectL&, CRegion& remaining, CRegion&,
                                CRegion&, bool rollover)
{
    const CBrush white = CDrawTools::Get()->Brush_White();
    // Null when the box has fewer items than when the rows were counted; such a row is just erased
    // to white.
    if (CComboItem* item = combo_->GetItemByPosition(unsigned(index) + 1))
        item->Draw(*combo_, GetContext(), cellRect, remaining, white, this, unsigned(index) + 1 == combo_->GetStation(),
                   rollover);
    else if (CSystemPort* port = GetPort())
        port->EraseRect(cellRect, white);
    // Takes the cell out of the area still to be painted.
    CRegion::DifferenceF(remaining, CRegion(cellRect), remaining);
}

} // namespace Kalvex
