#pragma once
// The list a combo box drops down: a popup window holding a scroller whose only
// content is a one-column cell sheet with one row per combo item. The sheet follows
// the mouse while the button is held, moves the highlight with the keyboard and
// reports the choice back through the combo box's value messages.
#include "framework/sheets/CCellSheet.h"
#include "framework/ui/CPopup.h"

namespace Kalvex {

class CComboBox;
class CComboSheet;
class CScroller;

extern const CObjID kID_ComboPopdownScroller;
extern const CObjID kID_ComboPopdownSheet;

class CComboPopdown : public CPopup {
public:
    explicit CComboPopdown(CComboBox& combo);
    ~CComboPopdown() override;

    CView* PopupView() const override;
    // As many rows as the combo box shows unscrolled, at least as wide as the combo
    // box, within the desktop's height less 50 but never below one row.
    CPointL PopupSize() const override;
    bool PopupWithClick(const CMouseClick& click, const CPointL& anchor, double h_, double v_,
                        const std::function<double(double)>& round) override;
    void DoBuild() override;
    void DoDispose() override;
    void MouseLeave() override;

    CComboBox& GetCombo() const { return *combo_; }
    CComboSheet* GetSheet() const { return sheet_; }
    CScroller* GetScroller() const { return scroller_; }
    unsigned int GetSavedStation() const { return savedStation_; }

private:
    CComboBox* combo_;
    CScroller* scroller_ = nullptr;
    CComboSheet* sheet_ = nullptr;
    unsigned int savedStation_ = 0;
};

class CComboSheet : public CCellSheet {
public:
    CComboSheet(CComboBox& combo, CComboPopdown& popdown, CView& parent, const CRectL& frame);

    virtual void ChangeStation(unsigned int position, bool tracking, bool post, bool scroll);
    virtual void TrackList(const CMouseState& mouse);

    void InitializeView() override;
    bool IsAutoScrollLocation(const CPointD& p, CTracker* tracker) override;
    void Click(const CMouseClick& click) override;
    bool MultiClick(const CMouseClick&, unsigned int) override { return false; }
    bool TrackBegin(CViewTracker& tracker) override;
    bool TrackChange(CViewTracker& tracker, bool moved, bool modifiersChanged) override;
    bool TrackKeyboard(CViewTracker& tracker, const CKeyboardMessage& message) override;
    void TrackEnd(CViewTracker& tracker, bool cancelled) override;
    bool HandleKeyboard(const CKeyboardMessage& message) override;
    int BuildCells() override;
    void DrawSheetCell(int index, const CRectL& cellRect, const CRectL& frameRect, CRegion& remaining, CRegion& frames,
                       CRegion& selection, bool rollover) override;
    bool TestCellRollover(int index, int x, int y, int& part) override;

    unsigned int GetOpeningStation() const { return openingStation_; }
    unsigned int GetBeginStation() const { return beginStation_; }
    unsigned int GetCurrentStation() const { return currentStation_; }
    bool HasEntered() const { return entered_; }

private:
    void Nudge(unsigned int position, bool backward);

    CComboBox* combo_;
    CComboPopdown* popdown_;
    unsigned int openingStation_ = 0;
    unsigned int beginStation_ = 0;
    unsigned int currentStation_ = 0;
    bool entered_ = false;
};

} // namespace Kalvex
