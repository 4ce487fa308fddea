/*
 * Routes mouse calls to the tool that should act, and keeps the selection among tools held in
 * groups and groups held in sets. Tools and groups link themselves in from their constructors and
 * out from their destructors; a holder that goes first voids its members' back pointers, so their
 * destructors find nothing left to unlink. A choice made through the set passes to the group, then
 * to the buttons, then to the set's ToolChanged hook. With nothing chosen, the first group and its
 * first tool count as selected, and tests for a change compare against that.
 */
#include "framework/controls/drawn/CToolSet.h"

#include <algorithm>

#include "framework/controls/drawn/CToolButton.h"
#include "framework/drawing/CCursor.h"
#include "framework/ui/CMouseState.h"

namespace Kalvex {

const CObjID kTool_DefaultSet("kalvex/tool/set/default");

namespace {

// Null before any dynamic initialiser runs, so a set that is itself a static object can link
// itself in at startup.
CToolSet* gFirstSet = nullptr;
CToolSet* gLastSet = nullptr;

// Takes out one occurrence and keeps the order of the rest, which matters because the front entry
// is the fallback selection. An item that is not in the list is ignored.
template <typename T>
void RemoveFirst(std::vector<T*>& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

// The substitution rule: the substitute, when there is one other than the tool,
// gets the entry point with the changed copy; else the tool's own hook with the
// incoming state.
template <typename State, typename Entry, typename Hook>
auto Substituted(CTool& tool, const State& in, Entry entry, Hook hook)
{
    State copy(in);
    CTool* other = tool.SubstituteTool(copy);
    // Entering through the other tool's public method runs this rule again there, so substitutes
    // can chain; the chain has to end at a tool that names none or itself.
    if (other && other != &tool)
        return entry(*other, copy);
    // Changes made to the copy are dropped here: the hook sees the state as it came in.
    return hook(tool, in);
}

} // namespace

CTool::CTool(CToolGroup& group, const char* iconName, CObjID id) : group_(&group), id_(id), icon_(iconName)
{
    // Runs while only the CTool part exists, so an AddTool override cannot reach the subclass's
    // own overrides through this reference.
    group.AddTool(*this);
}

CTool::~CTool()
{
    // The group's destructor has already cleared the link if the group went first.
    if (!group_)
        return;
    // Buttons standing for this tool would otherwise keep a pointer to it.
    if (CToolSet* set = group_->GetSet())
        for (CToolButton* b : set->Buttons())
            b->VoidTool(this);
    group_->RemoveTool(*this);
}

void CTool::VoidGroup(CToolGroup* group)
{
    // The comparison makes a late call from a former group harmless to a tool that now has another
    // link.
    if (group_ == group)
        group_ = nullptr;
}

CToolSet* CTool::GetSet() const
{
    return group_ ? group_->GetSet() : nullptr;
}

void CTool::SetCursor(CView& view, const CMouseState& m)
{
    Substituted(
        *this, m, [&](CTool& t, const CMouseState& s) { t.SetCursor(view, s); },
        [&](CTool& t, const CMouseState& s) { t.DoSetCursor(view, s); });
}

void CTool::SetContextualCursor(CView& view, const CMouseState& m)
{
    Substituted(
        *this, m, [&](CTool& t, const CMouseState& s) { t.SetContextualCursor(view, s); },
        [&](CTool& t, const CMouseState& s) { t.DoSetContextualCursor(view, s); });
}

// The ## joins Do to the name, so Click falls to DoClick. Subclasses override the Do hook to act;
// overriding the plain name would bypass substitution.
#define KALVEX_TOOL_CLICK(Name)                                                                                        \
    void CTool::Name(CView& view, const CMouseClick& c)                                                                \
    {                                                                                                                  \
        Substituted(                                                                                                   \
            *this, c, [&](CTool& t, const CMouseClick& s) { t.Name(view, s); },                                        \
            [&](CTool& t, const CMouseClick& s) { t.Do##Name(view, s); });                                             \
    }
KALVEX_TOOL_CLICK(Click)
KALVEX_TOOL_CLICK(ClickContextual)
KALVEX_TOOL_CLICK(ClickTertiary)
KALVEX_TOOL_CLICK(ClickBackward)
KALVEX_TOOL_CLICK(ClickForward)
#undef KALVEX_TOOL_CLICK

#define KALVEX_TOOL_MULTI(Name)                                                                                        \
    bool CTool::Name(CView& view, const CMouseClick& c, unsigned int count)                                            \
    {                                                                                                                  \
        return Substituted(                                                                                            \
            *this, c, [&](CTool& t, const CMouseClick& s) { return t.Name(view, s, count); },                          \
            [&](CTool& t, const CMouseClick& s) { return t.Do##Name(view, s, count); });                               \
    }
KALVEX_TOOL_MULTI(MultiClick)
KALVEX_TOOL_MULTI(MultiClickContextual)
KALVEX_TOOL_MULTI(MultiClickTertiary)
KALVEX_TOOL_MULTI(MultiClickBackward)
KALVEX_TOOL_MULTI(MultiClickForward)
#undef KALVEX_TOOL_MULTI

void CTool::DoSetCursor(CView&, const CMouseState&)
{
    ArrowCursor().Set();
}

void CTool::DoSetContextualCursor(CView&, const CMouseState&)
{
    ContextualCursor().Set();
}

CToolGroup::CToolGroup(CToolSet& set, CObjID id) : set_(&set), id_(id)
{
    set.AddGroup(*this);
}

CToolGroup::~CToolGroup()
{
    // Tools outlive the group unowned, so they lose their link here and later skip RemoveTool on a
    // dead group.
    for (CTool* t : tools_)
        t->VoidGroup(this);
    if (set_) {
        for (CToolButton* b : set_->Buttons())
            b->VoidGroup(this);
        set_->RemoveGroup(*this);
    }
}

void CToolGroup::VoidSet(CToolSet* set)
{
    if (set_ == set)
        set_ = nullptr;
}

void CToolGroup::AddTool(CTool& tool)
{
    tools_.push_back(&tool);
}

void CToolGroup::RemoveTool(CTool& tool)
{
    // Clearing the choice first lets SelectedTool() fall back to the first remaining tool instead
    // of a dead one.
    if (selected_ == &tool)
        selected_ = nullptr;
    RemoveFirst(tools_, &tool);
}

CTool* CToolGroup::FindTool(CObjID id) const
{
    for (CTool* t : tools_)
        if (t->ID() == id)
            return t;
    return nullptr;
}

CTool* CToolGroup::SelectedTool() const
{
    if (selected_)
        return selected_;
    return tools_.empty() ? nullptr : tools_.front();
}

void CToolGroup::SelectTool(CTool* tool)
{
    if (!tool || tool == selected_)
        return;
    // Taken before the assignment, and with the fallback applied: in a group of a and b with
    // nothing chosen, choosing a stores it but reports no change, while choosing b reports b over
    // a.
    CTool* old = SelectedTool();
    selected_ = tool;
    if (old != tool)
        ToolChanged(tool, old);
}

CToolSet::CToolSet(CObjID id) : id_(id)
{
    // Appends at the tail, so the list stays in order of construction.
    prev_ = gLastSet;
    if (gLastSet)
        gLastSet->next_ = this;
    else
        gFirstSet = this;
    gLastSet = this;
}

CToolSet::~CToolSet()
{
    if (prev_)
        prev_->next_ = next_;
    else
        gFirstSet = next_;
    if (next_)
        next_->prev_ = prev_;
    else
        gLastSet = prev_;
    // The loops walk copies so that a group or button may take itself off the list while it is
    // being told.
    for (CToolGroup* g : std::vector<CToolGroup*>(groups_))
        g->VoidSet(this);
    for (CToolButton* b : std::vector<CToolButton*>(buttons_))
        b->VoidSet(this);
}

void CToolSet::AddGroup(CToolGroup& group)
{
    groups_.push_back(&group);
}

void CToolSet::RemoveGroup(CToolGroup& group)
{
    if (selected_ == &group)
        selected_ = nullptr;
    RemoveFirst(groups_, &group);
}

void CToolSet::AddButton(CToolButton& button)
{
    buttons_.push_back(&button);
}

void CToolSet::RemoveButton(CToolButton& button)
{
    RemoveFirst(buttons_, &button);
}

void CToolSet::Find(CObjID id, CToolGroup*& group, CTool*& tool) const
{
    group = nullptr;
    tool = nullptr;
    for (CToolGroup* g : groups_) {
        // A group's own id is tested before its tools, one group at a time, so a tool in an
        // earlier group wins over a later group with the same id.
        if (g->ID() == id) {
            group = g;
            return;
        }
        if (CTool* t = g->FindTool(id)) {
            group = t->GetGroup();
            tool = t;
            return;
        }
    }
}

CToolGroup* CToolSet::FindGroup(CObjID id) const
{
    for (CToolGroup* g : groups_)
        if (g->ID() == id)
            return g;
    return nullptr;
}

CTool* CToolSet::FindTool(CObjID id) const
{
    for (CToolGroup* g : groups_)
        if (CTool* t = g->FindTool(id))
            return t;
    return nullptr;
}

CToolGroup* CToolSet::SelectedGroup() const
{
    if (selected_)
        return selected_;
    return groups_.empty() ? nullptr : groups_.front();
}

CTool* CToolSet::SelectedTool() const
{
    CToolGroup* g = SelectedGroup();
    return g ? g->SelectedTool() : nullptr;
}

bool CToolSet::Holds(const CToolGroup* group) const
{
    // Compares addresses without following the pointer.
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void CToolSet::SelectTool(CTool* tool)
{
    // A foreign group as the selection would dangle once its own set goes.
    if (!tool || !tool->GetGroup() || !Holds(tool->GetGroup()))
        return;
    // Both old values must be read before selected_ moves, since they are worked out from it. With
    // groups A (a) and B (b) and nothing chosen, selecting b reports B and b over A and a.
    CToolGroup* oldGroup = SelectedGroup();
    CTool* oldTool = SelectedTool();
    CToolGroup* group = tool->GetGroup();
    selected_ = group;
    group->SelectTool(tool);
    // Still reached after storing, so choosing the current fallback pins it without a notice.
    if (group == oldGroup && tool == oldTool)
        return;
    UpdateButtons();
    ToolChanged(group, tool, oldGroup, oldTool);
}

void CToolSet::UpdateButtons()
{
    CToolGroup* group = SelectedGroup();
    CTool* tool = SelectedTool();
    // A copy again, so a button's reaction may alter the list.
    for (CToolButton* b : std::vector<CToolButton*>(buttons_))
        b->UpdateSelection(group, tool, true);
}

CToolSet* CToolSet::FindSet(CObjID id)
{
    // Where two live sets share an id, the one built first is found.
    for (CToolSet* s = gFirstSet; s; s = s->next_)
        if (s->ID() == id)
            return s;
    return nullptr;
}

} // namespace Kalvex
