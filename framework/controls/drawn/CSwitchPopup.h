#pragma once
// A popup list whose items are the titles of the cases of a switch pane, found by
// id in the same window on every use; picking an item shows that case and reports
// the pick. The items are built when the popup is initialised.
#include "framework/controls/native/CRadioPopup.h"

namespace Kalvex {

class CSwitchPane;
class CSwitchPopup;

template <>
class CPaneBuilder<CSwitchPopup> : public CPaneBuilder<CRadioPopup> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CRadioPopup>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CSwitchPopup : public CRadioPopup {
public:
    // From a layout: the radio popup's settings and "switch_id".
    CSwitchPopup(CView& parent, CExpressView& layout);
    CSwitchPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, const CFont& font, CObjID switchID);
    ~CSwitchPopup() override;

    static CPaneBuilder<CSwitchPopup>* GetBuilder();

    void InitializeView() override;
    void StationChanged(unsigned int first, unsigned int old, unsigned int station, bool interim, bool post) override;

    // The switch pane of the id anywhere in the popup's window; null when none is.
    virtual CSwitchPane* GetSwitchPane() const;
    virtual CObjID GetCaseID() const;
    virtual void SetCaseID(CObjID id);
    virtual unsigned int GetCaseIndex() const;
    virtual void SetCaseIndex(unsigned int index);
    virtual void BuildSwitchMenu();
    // Takes the switch pane's case as the station; the pane does not tell the popup.
    virtual void UpdateSwitchMenu();

    CObjID GetSwitchID() const { return switchID_; }

private:
    CObjID switchID_;
};

} // namespace Kalvex
