#pragma once
// What holds a tab stack and ties it to the application: the hub that knows where
// every panel sits, the enclosure interface the stack reports to and the framework's
// enclosure pane; the tab drag, and the tab event through which a drop moves a tab
// later, from the process's event queue, once the drag has returned.
#include "framework/foundation/CProcessEvent.h"
#include "framework/sheets/CTabDock.h"
#include "framework/ui/CDrag.h"

namespace Kalvex {

class CTabStack;
class CWindow;

class CTabHub {
public:
    virtual ~CTabHub() = default;
    virtual bool CanTearOff() const = 0;
    virtual unsigned int EnclosureDockCount(unsigned int enclosure) const = 0;
    // Null past the last tab of the dock.
    virtual CTabPanel* GetPanel(unsigned int enclosure, unsigned int dock, unsigned int tab) const = 0;
    virtual unsigned int NewEnclosureIndex() = 0;
    virtual void MakeEnclosure(unsigned int enclosure, const CPointL& where) = 0;
};

class CTabEnclosure {
public:
    virtual ~CTabEnclosure() = default;
    virtual CTabHub* GetHub() const = 0;
    virtual CTabStack* GetStack() const = 0;
    virtual CView* GetStackParent() const = 0;
    virtual CWindow* GetStackWindow() const;
    virtual unsigned int EnclosureIndex() const = 0;
    virtual CPointL EnclosureSize() const;
    // True: the enclosure follows the stack's size; false: the stack fills it.
    virtual bool DoesSnap() const { return false; }
    virtual void SnapToStack() {}
    virtual void UpdateStack() {}
    virtual void DeltaStack(int, int) {}
    // The last tab went to an enclosure in another window: no dock here may keep its pane.
    virtual void StackEmpty() {}
    virtual void StackMove(const CPointL&) {}
};

class CTabEnclosurePane;

template <>
class CPaneBuilder<CTabEnclosurePane> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CTabEnclosurePane : public CPane, public CTabEnclosure {
public:
    CTabEnclosurePane(CView& parent, CExpressView& layout);
    CTabEnclosurePane(CView& parent, CExpressView& layout, CTabHub& hub);
    ~CTabEnclosurePane() override;

    static CPaneBuilder<CTabEnclosurePane>* GetBuilder();

    CTabHub* GetHub() const override { return hub_; }
    CTabStack* GetStack() const override { return stack_; }
    CView* GetStackParent() const override { return const_cast<CTabEnclosurePane*>(this); }
    unsigned int EnclosureIndex() const override { return enclosureIndex_; }
    void UpdateStack() override { UpdateAll(true); }

    void InitializeView() override {}
    void AdjustView(const CRectL& delta) override;
    void Draw(const CViewState& s) override;
    void DestructPane() override;

private:
    void DeleteStack();

    CTabHub* hub_ = nullptr;
    CTabStack* stack_ = nullptr;
    unsigned int enclosureIndex_ = 0;
};

// A tab's drag: the framework's drag in its outline mode, so that the program's own
// drop targets (docks of the same hub) get it without a system drag session.
class CTabDrag : public CDrag {
public:
    // The press point relative to the dock's top-left corner.
    CTabDrag(CTabPane& tab, const CPointL& offset);
    ~CTabDrag() override;

    void NullDrop() override;

    CTabPane* GetTab() const { return tab_; }
    const CPointL& GetOffset() const { return offset_; }

private:
    CTabPane* tab_;
    CPointL offset_;
};

class CTabEvent : public CProcessEvent {
public:
    static constexpr signed char kPriority = 50;

    CTabEvent(CTabPane& tab, CTabDock& dock, ETabDrag mode);
    CTabEvent(CTabPane& tab, const CPointL& where);
    CTabEvent(const CTabEvent&) = default;
    CTabEvent& operator=(const CTabEvent&) = default;
    ~CTabEvent() override;

    static void Post(CTabPane& tab, CTabDock& dock, ETabDrag mode);
    static void Post(CTabPane& tab, const CPointL& where);

    // A pane or dock that goes away before the event runs voids it.
    bool IsValid() const override { return tab_ != nullptr; }
    void VoidMessenger(CMessenger* messenger) override;
    void Execute() override;

    CTabPane* GetTab() const { return tab_; }
    CTabDock* GetDock() const { return dock_; }
    const CPointL& GetPoint() const { return point_; }
    ETabDrag GetMode() const { return mode_; }

private:
    CTabPane* tab_ = nullptr;
    CTabDock* dock_ = nullptr;
    CPointL point_;
    ETabDrag mode_ = kTabDrag_None;
    // Their messenger addresses, taken while they live, to compare with a dying one.
    CMessenger* tabMessenger_ = nullptr;
    CMessenger* dockMessenger_ = nullptr;
};

} // namespace Kalvex
