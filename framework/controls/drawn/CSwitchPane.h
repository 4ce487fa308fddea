#pragma once
// A pane that shows one of its case panes and hides the others, choosing by object
// id or by 1-based index; children that are not cases are left alone. A case pane
// marks a case and carries its title.
#include "framework/foundation/CString.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CCasePane;
class CSwitchPane;

template <>
class CPaneBuilder<CSwitchPane> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

template <>
class CPaneBuilder<CCasePane> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CSwitchPane : public CPane {
public:
    // From a layout: the pane's settings (always a target) and "case_id".
    CSwitchPane(CView& parent, CExpressView& layout);
    CSwitchPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CObjID caseID);
    ~CSwitchPane() override;

    static CPaneBuilder<CSwitchPane>* GetBuilder();

    // Shows the case of the stored id, now that the children exist.
    void InitializeView() override;

    virtual CObjID CaseIndexToID(unsigned int index) const;
    virtual unsigned int CaseIDToIndex(CObjID id) const;
    virtual unsigned int GetCaseCount() const;
    virtual CCasePane* GetCaseByPosition(unsigned int position) const;
    virtual CCasePane* GetCaseByIndex(unsigned int index) const;
    virtual CCasePane* GetCaseByID(CObjID id) const;
    virtual CCasePane* GetCasePane() const { return GetCaseByID(caseID_); }
    virtual CObjID GetCaseID() const { return caseID_; }
    // Every case with the id shows; an id no case carries hides them all.
    virtual void SetCaseID(CObjID id);
    virtual unsigned int GetCaseIndex() const { return CaseIDToIndex(caseID_); }
    // Index 0, or one past the last case, hides them all.
    virtual void SetCaseIndex(unsigned int index);
    virtual unsigned int PositionToIndex(unsigned int position) const { return position; }
    virtual unsigned int IndexToPosition(unsigned int index) const { return index; }

private:
    CObjID caseID_;
};

class CCasePane : public CPane {
public:
    // From a layout: the pane's settings (always a target) and "title".
    CCasePane(CView& parent, CExpressView& layout);
    CCasePane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
              const CString& title);
    ~CCasePane() override;

    static CPaneBuilder<CCasePane>* GetBuilder();

    virtual void GetTitle(CString& title) const { title = title_; }
    // Stored as given: no conversion, no redraw.
    virtual void SetTitle(const CString& title) { title_ = title; }
    CString Title() const
    {
        CString t;
        GetTitle(t);
        return t;
    }

private:
    CString title_;
};

} // namespace Kalvex
