#pragma once
// The radio group: a frame pane whose direct radio-kind button children it switches
// so that the clicked one is on and its siblings off, reporting the change of the
// selected button's id (the station) with one value message. The station is read
// from the children, never stored. Other buttons among the children, and radios
// nested deeper, are left alone.
#include "framework/controls/drawn/CFramePane.h"

namespace Kalvex {

class CButtonControl;
class CCommandMessage;
class CExpressView;
class CGroupPane;
class CKeyboardMessage;

// Measures as the frame pane does.
template <>
class CPaneBuilder<CGroupPane> : public CPaneBuilder<CFramePane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CFramePane>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CGroupPane : public CFramePane {
public:
    CGroupPane(CView& parent, CExpressView& layout);
    CGroupPane(CView& parent, const CRectL& frame, const CRectL& inset, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, EFrameStyle style);
    ~CGroupPane() override;

    static CPaneBuilder<CGroupPane>* GetBuilder();

    // The id of the first radio child that is on; kID_NULL when none is.
    virtual CObjID GetStation() const;
    // Sets the radio children without a message; one giving up its station also gives
    // up the keyboard focus.
    virtual void SetStation(CObjID id);
    virtual CPane* FirstButtonStop();
    virtual CPane* LastButtonStop();
    // Wraps round inside the group.
    virtual CPane* NextButtonStop(CPane* from, bool forward);
    virtual void HandleButton(CButtonControl* pressed);
    // A radio child's click command makes it the selection; the command travels on.
    bool HandleCommand(const CCommandMessage& m) override;
    bool HandleKeyboard(const CKeyboardMessage& m) override;

private:
    CButtonControl* RadioAt(unsigned int i) const;
    CPane* ButtonStopAt(unsigned int i) const;
};

} // namespace Kalvex
