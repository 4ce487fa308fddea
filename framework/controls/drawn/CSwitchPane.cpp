/*
 * Shows one of several CCasePane children and hides the others. Cases are found by walking the
 * children each time, so no list has to be kept in step when children come or go, and children of
 * other types are neither counted nor touched. A position is the 1-based count among the cases; an
 * index is converted to or from it by IndexToPosition and PositionToIndex, and 0 stands for no
 * case in both. SetCaseID and SetCaseIndex are the two places that change caseID_ after
 * construction, together with what is visible.
 */
#include "framework/controls/drawn/CSwitchPane.h"

#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

namespace {

CPaneBuilder<CSwitchPane> gSwitchPaneBuilder("CSwitchPane");
CPaneBuilder<CCasePane> gCasePaneBuilder("CCasePane");

// Gives panes built from code the same target option that the layout constructors pass to
// LumoViewOptions.
CFlags<unsigned int> AsTarget(CFlags<unsigned int> options)
{
    return CFlags<unsigned int>(options.Value() | kView_Target);
}

CString Resolved(const CString& text)
{
    CString t(text);
    t.ConvertTokstring();
    return t;
}

} // namespace

CPaneBuilder<CSwitchPane>* CSwitchPane::GetBuilder()
{
    return &gSwitchPaneBuilder;
}

CView* CPaneBuilder<CSwitchPane>::Build(CView& parent, CExpressView& ev)
{
    return new CSwitchPane(parent, ev);
}

CPaneBuilder<CCasePane>* CCasePane::GetBuilder()
{
    return &gCasePaneBuilder;
}

CView* CPaneBuilder<CCasePane>::Build(CView& parent, CExpressView& ev)
{
    return new CCasePane(parent, ev);
}

CSwitchPane::CSwitchPane(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), LumoViewOptions(layout, 0u, kView_Target),
            LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID())),
      caseID_(layout.Get_TObjID("case_id", kID_NULL))
{}

CSwitchPane::CSwitchPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                         CObjID id, CObjID caseID)
    : CPane(parent, frame, AsTarget(options), binding, id), caseID_(caseID)
{}

CSwitchPane::~CSwitchPane() = default;

void CSwitchPane::InitializeView()
{
    CPane::InitializeView();
    // The constructors can only store the wanted id, because cases need the finished switch pane
    // as their parent. Applying it here brings the visibility of the cases into line with it.
    SetCaseID(caseID_);
}

unsigned int CSwitchPane::GetCaseCount() const
{
    unsigned int n = 0;
    for (unsigned int i = 0; i < ChildCount(); ++i)
        if (dynamic_cast<CCasePane*>(GetChild(i)))
            ++n;
    return n;
}

// With the children case, caption, case, position 2 gives the third child. A position beyond the
// last case gives null.
CCasePane* CSwitchPane::GetCaseByPosition(unsigned int position) const
{
    if (position == 0)
        return nullptr;
    unsigned int n = 0;
    for (unsigned int i = 0; i < ChildCount(); ++i)
        if (auto* c = dynamic_cast<CCasePane*>(GetChild(i)))
            if (++n == position)
                return c;
    return nullptr;
}

CCasePane* CSwitchPane::GetCaseByIndex(unsigned int index) const
{
    return index == 0 ? nullptr : GetCaseByPosition(IndexToPosition(index));
}

CCasePane* CSwitchPane::GetCaseByID(CObjID id) const
{
    if (id.IsNull())
        return nullptr;
    for (unsigned int i = 0; i < ChildCount(); ++i)
        if (auto* c = dynamic_cast<CCasePane*>(GetChild(i)))
            if (c->ID() == id)
                return c;
    return nullptr;
}

CObjID CSwitchPane::CaseIndexToID(unsigned int index) const
{
    CCasePane* c = GetCaseByIndex(index);
    return c ? c->ID() : kID_NULL;
}

unsigned int CSwitchPane::CaseIDToIndex(CObjID id) const
{
    // A null id would otherwise match a case that was never given one.
    if (id.IsNull())
        return 0;
    unsigned int n = 0;
    for (unsigned int i = 0; i < ChildCount(); ++i)
        if (auto* c = dynamic_cast<CCasePane*>(GetChild(i))) {
            ++n;
            // The first case with the id decides when several share it.
            if (c->ID() == id)
                return PositionToIndex(n);
        }
    return 0;
}

void CSwitchPane::SetCaseID(CObjID id)
{
    // The parameter is a copy, so clearing the field first does not lose the request even when
    // InitializeView passes caseID_ itself. An id that matches no case leaves the field null and
    // hides every case.
    caseID_ = kID_NULL;
    if (!HasChildren())
        return;
    for (unsigned int i = 0; i < ChildCount(); ++i)
        if (auto* c = dynamic_cast<CCasePane*>(GetChild(i))) {
            // The loop does not stop at a match, because the remaining cases still have to be
            // hidden. Cases that share the id are all shown.
            if (!id.IsNull() && c->ID() == id) {
                caseID_ = id;
                c->Show();
            } else {
                c->Hide();
            }
        }
}

void CSwitchPane::SetCaseIndex(unsigned int index)
{
    caseID_ = kID_NULL;
    // Position 0 can never match, since the count is raised to 1 before the first comparison;
    // index 0 therefore hides every case.
    const unsigned int p = index == 0 ? 0 : IndexToPosition(index);
    unsigned int n = 0;
    for (unsigned int i = 0; i < ChildCount(); ++i)
        if (auto* c = dynamic_cast<CCasePane*>(GetChild(i))) {
            if (++n == p) {
                // Taken from the case found, so the stored id stays null if that case has none,
                // even though it is shown.
                caseID_ = c->ID();
                c->Show();
            } else {
                c->Hide();
            }
        }
}

CCasePane::CCasePane(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), LumoViewOptions(layout, 0u, kView_Target),
            LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID())),
      title_(Resolved(layout.Get_CString("title", CString())))
{}

// The title is stored with its token string already converted, as in the layout constructor.
CCasePane::CCasePane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, const CString& title)
    : CPane(parent, frame, AsTarget(options), binding, id), title_(Resolved(title))
{}

CCasePane::~CCasePane() = default;

} // namespace Kalvex
