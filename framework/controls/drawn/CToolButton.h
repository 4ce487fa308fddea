#pragma once
// A drawn button that stands for one tool, or one group of tools, of a tool set:
// it shows the tool's icon, lights while its tool (or group) is the selection, and
// selects its tool as the mouse goes down; multi-clicks go to the tool. It binds to
// its set, group and tool once, by id, when it is made; a group or tool that goes
// while the set lives clears the button's link to it.
#include "framework/controls/drawn/CCustomButton.h"

namespace Kalvex {

class CTool;
class CToolButton;
class CToolGrid;
class CToolGroup;
class CToolSet;

// 26 by 22 where the layout gives no size.
template <>
class CPaneBuilder<CToolButton> : public CPaneBuilder<CCustomButton> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CCustomButton>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CToolButton : public CCustomButton {
public:
    // From a layout: the pane's settings and "tool_set" (the default set's id unless given).
    CToolButton(CView& parent, CExpressView& layout);
    CToolButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CObjID setID);
    // In the grid's cell, fixed to the top left.
    CToolButton(CToolGrid& grid, const CPointL& cell, CObjID id, CObjID setID);
    ~CToolButton() override;

    static CPaneBuilder<CToolButton>* GetBuilder();

    virtual void VoidSet(CToolSet* set);
    virtual bool IsGroupButton() const { return group_ && !tool_; }
    virtual bool IsToolButton() const { return group_ && tool_; }
    virtual CToolSet* GetSet() const { return set_; }
    virtual CToolGroup* GetGroup() const { return group_; }
    // The tool, else the group's current tool, else null.
    virtual CTool* GetTool() const;
    virtual const CIconSet* GetIcon() const;
    virtual void UpdateSelection(CToolGroup* group, CTool* tool, bool redraw);
    virtual void UpdateValue(bool redraw);
    // A group or tool that goes while its set lives.
    void VoidGroup(CToolGroup* group);
    void VoidTool(CTool* tool);

    bool ButtonClicked(const CKeyboardMod& modifiers, const CSystemTime& time) override;
    void Draw(const CViewState& s) override;
    void Click(const CMouseClick& c) override;
    void ClickContextual(const CMouseClick& c) override { Click(c); }
    bool MultiClick(const CMouseClick& c, unsigned int count) override;
    void DestructPane() override;

    // Where an icon of the size sits in the bounds: centred, the odd unit to the right and below.
    static CPointL IconOrigin(const CRectL& bounds, const CPointL& iconSize);

private:
    void Bind(CObjID setID);

    CToolSet* set_ = nullptr;
    CToolGroup* group_ = nullptr;
    CTool* tool_ = nullptr;
};

} // namespace Kalvex
