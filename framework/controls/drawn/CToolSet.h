#pragma once
// Tools, the groups that hold them and the sets that hold the groups. A tool is a
// mouse mode with an id and an icon; a set keeps the selection (one group, and in
// it one tool), keeps its tool buttons lit to match and tells subclasses when the
// selection changes. Every live set is on one process-wide list, where buttons
// made from layouts find it by id. Nothing here owns anything: each party clears
// the links to itself as it goes.
#include <vector>

#include "framework/foundation/CObjID.h"
#include "framework/pixels/CIconSet.h"

namespace Kalvex {

class CMouseClick;
class CMouseState;
class CToolButton;
class CToolGroup;
class CToolSet;
class CView;

extern const CObjID kTool_DefaultSet;

class CTool {
public:
    CTool(CToolGroup& group, const char* iconName, CObjID id);
    virtual ~CTool();
    CTool(const CTool&) = delete;
    CTool& operator=(const CTool&) = delete;

    virtual void VoidGroup(CToolGroup* group);
    virtual CObjID ID() const { return id_; }
    virtual void ID(CObjID id) { id_ = id; }
    virtual const CIconSet& GetIcon() const { return icon_; }
    // The tool that acts instead of this one for the state, which it may change; null for none.
    virtual CTool* SubstituteTool(CMouseState&) { return nullptr; }

    virtual void MouseEnter(CView&, const CMouseState&) {}
    virtual void MouseMove(CView&, const CMouseState&) {}
    virtual void MouseMoveContextual(CView&, const CMouseState&) {}
    virtual void MouseLeave(CView&) {}
    virtual void SetCursor(CView& view, const CMouseState& m);
    virtual void SetContextualCursor(CView& view, const CMouseState& m);
    virtual void Click(CView& view, const CMouseClick& c);
    virtual void ClickContextual(CView& view, const CMouseClick& c);
    virtual void ClickTertiary(CView& view, const CMouseClick& c);
    virtual void ClickBackward(CView& view, const CMouseClick& c);
    virtual void ClickForward(CView& view, const CMouseClick& c);
    virtual bool MultiClick(CView& view, const CMouseClick& c, unsigned int count);
    virtual bool MultiClickContextual(CView& view, const CMouseClick& c, unsigned int count);
    virtual bool MultiClickTertiary(CView& view, const CMouseClick& c, unsigned int count);
    virtual bool MultiClickBackward(CView& view, const CMouseClick& c, unsigned int count);
    virtual bool MultiClickForward(CView& view, const CMouseClick& c, unsigned int count);
    // What the tool's button hands on; never substituted.
    virtual void ButtonClick(CView&, const CMouseClick&) {}
    virtual bool ButtonMultiClick(unsigned int) { return false; }

    virtual void DoSetCursor(CView& view, const CMouseState& m);
    virtual void DoSetContextualCursor(CView& view, const CMouseState& m);
    virtual void DoClick(CView&, const CMouseClick&) {}
    virtual void DoClickContextual(CView&, const CMouseClick&) {}
    virtual void DoClickTertiary(CView&, const CMouseClick&) {}
    virtual void DoClickBackward(CView&, const CMouseClick&) {}
    virtual void DoClickForward(CView&, const CMouseClick&) {}
    virtual bool DoMultiClick(CView&, const CMouseClick&, unsigned int) { return false; }
    virtual bool DoMultiClickContextual(CView&, const CMouseClick&, unsigned int) { return false; }
    virtual bool DoMultiClickTertiary(CView&, const CMouseClick&, unsigned int) { return false; }
    virtual bool DoMultiClickBackward(CView&, const CMouseClick&, unsigned int) { return false; }
    virtual bool DoMultiClickForward(CView&, const CMouseClick&, unsigned int) { return false; }

    CToolSet* GetSet() const;
    CToolGroup* GetGroup() const { return group_; }

private:
    CToolGroup* group_;
    CObjID id_;
    CIconSet icon_;
};

class CToolGroup {
public:
    CToolGroup(CToolSet& set, CObjID id);
    virtual ~CToolGroup();
    CToolGroup(const CToolGroup&) = delete;
    CToolGroup& operator=(const CToolGroup&) = delete;

    virtual void VoidSet(CToolSet* set);
    virtual void AddTool(CTool& tool);
    virtual void RemoveTool(CTool& tool);
    virtual CObjID ID() const { return id_; }
    virtual void ID(CObjID id) { id_ = id; }
    virtual CTool* FindTool(CObjID id) const;
    // The chosen tool, else the first one, else null.
    virtual CTool* SelectedTool() const;
    virtual void SelectTool(CTool* tool);
    virtual void ToolChanged(CTool*, CTool*) {}

    CToolSet* GetSet() const { return set_; }
    const std::vector<CTool*>& Tools() const { return tools_; }

private:
    CToolSet* set_;
    CObjID id_;
    std::vector<CTool*> tools_;
    CTool* selected_ = nullptr;
};

class CToolSet {
public:
    explicit CToolSet(CObjID id);
    virtual ~CToolSet();
    CToolSet(const CToolSet&) = delete;
    CToolSet& operator=(const CToolSet&) = delete;

    virtual void AddGroup(CToolGroup& group);
    virtual void RemoveGroup(CToolGroup& group);
    virtual void AddButton(CToolButton& button);
    virtual void RemoveButton(CToolButton& button);
    virtual CObjID ID() const { return id_; }
    virtual void ID(CObjID id) { id_ = id; }
    // The first group that carries the id (with no tool) or holds a tool that does.
    virtual void Find(CObjID id, CToolGroup*& group, CTool*& tool) const;
    virtual CToolGroup* FindGroup(CObjID id) const;
    virtual CTool* FindTool(CObjID id) const;
    // The chosen group, else the first one, else null.
    virtual CToolGroup* SelectedGroup() const;
    virtual CTool* SelectedTool() const;
    // A tool of a group outside this set is ignored.
    virtual void SelectTool(CTool* tool);
    virtual void SelectToolID(CObjID id) { SelectTool(FindTool(id)); }
    virtual void UpdateButtons();
    virtual void ToolChanged(CToolGroup*, CTool*, CToolGroup*, CTool*) {}

    static CToolSet* FindSet(CObjID id);

    const std::vector<CToolGroup*>& Groups() const { return groups_; }
    const std::vector<CToolButton*>& Buttons() const { return buttons_; }

private:
    bool Holds(const CToolGroup* group) const;

    std::vector<CToolGroup*> groups_;
    std::vector<CToolButton*> buttons_;
    CObjID id_;
    CToolGroup* selected_ = nullptr;
    CToolSet* prev_ = nullptr;
    CToolSet* next_ = nullptr;
};

} // namespace Kalvex
