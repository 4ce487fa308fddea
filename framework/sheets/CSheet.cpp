/*
 * Keeps one in-place edit field for a scroll pane. Opening builds a new child field; closing only
 * hides and disables it, so the object stays behind editField_ until the next open or the teardown
 * deletes it. The resize, scroll and deactivation hooks run the base class first and then close
 * the field.
 */
#include "framework/sheets/CSheet.h"

#include <algorithm>

#include "framework/controls/native/CEditString.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

const CObjID kID_SheetEditField("Kalvex/Sheet/EditField");

namespace {

CPaneBuilder<CSheet> gSheetBuilder("CSheet");

// Invalid-on-activate always on and draw-parts always off, whoever builds the sheet.
CFlags<unsigned int> SheetOptions(CFlags<unsigned int> options)
{
    return CFlags<unsigned int>((options.Value() & ~(kView_InvalidOnActivate | kView_DrawParts))
                                | kView_InvalidOnActivate);
}

} // namespace

CPaneBuilder<CSheet>* CSheet::GetBuilder()
{
    return &gSheetBuilder;
}

CView* CPaneBuilder<CSheet>::Build(CView& parent, CExpressView& ev)
{
    return new CSheet(parent, ev);
}

CSheet::CSheet(CView& parent, CExpressView& layout)
    : CScrollPane(parent, layout, LumoFrame(layout, &parent),
                  LumoViewOptions(layout, kView_ContextClick, kView_InvalidOnActivate, kView_DrawParts),
                  LumoViewBinding(layout, 0xC303u), LumoBoundsWidth(layout, 0), LumoBoundsHeight(layout, 0),
                  LumoViewID(layout, CObjID()))
{}

CSheet::CSheet(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               int boundsWidth, int boundsHeight, CObjID id)
    : CScrollPane(parent, frame, SheetOptions(options), binding, boundsWidth, boundsHeight, id)
{}

CSheet::CSheet(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : CScrollPane(parent, layout, frame, SheetOptions(options), binding, boundsWidth, boundsHeight, id)
{}

CSheet::~CSheet()
{
    // A call from a destructor runs this class's CloseEditField even where a subclass overrides
    // it. After DestructPane both calls find a null pointer and return.
    CloseEditField();
    DeleteEditField();
}

CEditString* CSheet::GetEditField() const
{
    // A closed field may still exist, so callers get null unless it is visible and able.
    return IsEditFieldOpen() ? editField_ : nullptr;
}

bool CSheet::IsEditFieldOpen() const
{
    return editField_ && editField_->IsVisible() && editField_->IsAble();
}

void CSheet::DeleteEditField()
{
    if (!editField_)
        return;
    CEditString* field = editField_;
    // The member is cleared before the delete, so a call back into the sheet while the field is
    // being destroyed finds no field.
    editField_ = nullptr;
    // The field leaves the sheet's children as it goes.
    delete field;
}

CEditString* CSheet::OpenEditField(const CRectL& rect, const CFont& font, const CString& text, ETextAlign align,
                                   bool select)
{
    // Rectangle, font and alignment are constructor arguments, so a field is not reused, and a
    // pointer from an earlier OpenEditField dangles after this.
    CloseEditField();
    DeleteEditField();
    editField_ = MakeEditField(rect, font, align);
    if (!editField_)
        return nullptr;
    editField_->Enable();
    // The text goes in before Show, so the field does not appear empty first.
    editField_->SetString(text, true, false);
    editField_->Show();
    UpdateView();
    if (select) {
        editField_->BecomeBullseye(false);
        editField_->SelectAll();
    }
    return editField_;
}

void CSheet::CloseEditField()
{
    if (!editField_)
        return;
    editField_->Hide();
    editField_->Disable();
}

CEditString* CSheet::MakeEditField(const CRectL& rect, const CFont& font, ETextAlign align)
{
    const CRectL view = GetView();
    // The frame grows by one pixel per side, matching the inset passed below, and is then clipped
    // to the view. In a view of 0,0,200,100 a cell of 0,10,80,26 becomes -1,9,81,27 and then
    // 0,9,81,27.
    CRectL r(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
    // std::clamp needs an upper bound that is not below the lower one; the inner max ensures that
    // even for a view with negative extent.
    r.left = std::clamp(r.left, view.left, std::max(view.left, view.right));
    r.right = std::clamp(r.right, view.left, std::max(view.left, view.right));
    r.top = std::clamp(r.top, view.top, std::max(view.top, view.bottom));
    r.bottom = std::clamp(r.bottom, view.top, std::max(view.top, view.bottom));
    return new CEditString(*this, r, CRectL(1, 1, 1, 1), CFlags<unsigned int>(kView_Invisible | kView_Disabled),
                           CFlags<unsigned int>(kBind_FixedTopLeft), kID_SheetEditField,
                           CFlags<unsigned int>(kEdit_NoFrame), font, align, 0);
}

bool CSheet::HandleSheetKeyboard(const CKeyboardMessage& message)
{
    if (!editField_ || !editField_->IsVisible() || !editField_->IsAble() || !editField_->IsActive())
        return false;
    if (!message.IsOK() || !editField_->IsTarget())
        return false;
    // The target is given up while the field is still shown and enabled; only then is it closed.
    editField_->RetireTarget(false);
    CloseEditField();
    return true;
}

void CSheet::AdjustView(const CRectL& delta)
{
    CScrollPane::AdjustView(delta);
    if (editField_)
        CloseEditField();
}

void CSheet::PreScroll(int dx, int dy)
{
    CScrollPane::PreScroll(dx, dy);
    if (editField_)
        CloseEditField();
}

void CSheet::DoDeactivate()
{
    CScrollPane::DoDeactivate();
    CloseEditField();
}

void CSheet::Target_Deactivate()
{
    CScrollPane::Target_Deactivate();
    CloseEditField();
}

void CSheet::DestructPane()
{
    CloseEditField();
    // Deleting the field first keeps the base teardown from meeting a child that editField_ still
    // points to.
    DeleteEditField();
    CScrollPane::DestructPane();
}

} // namespace Kalvex
