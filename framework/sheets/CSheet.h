#pragma once
// The base of the framework's scrolling sheets: a scroll pane with a context menu
// that subclasses pop up, an in-place edit field that closes by itself when the
// sheet scrolls, resizes, loses the target or is deactivated, and message hooks the
// subclasses call when none of their items took a message.
#include "framework/drawing/CSystemPort.h"
#include "framework/ui/CScrollPane.h"

namespace Kalvex {

class CEditString;
class CMenu;
class CSheet;

extern const CObjID kID_SheetEditField;

template <>
class CPaneBuilder<CSheet> : public CPaneBuilder<CScrollPane> {
public:
    using CPaneBuilder<CScrollPane>::CPaneBuilder;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CSheet : public CScrollPane {
public:
    CSheet(CView& parent, CExpressView& layout);
    CSheet(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
           int boundsWidth, int boundsHeight, CObjID id);
    CSheet(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
           CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id);
    ~CSheet() override;
    static CPaneBuilder<CSheet>* GetBuilder();

    // Not owned: whoever installs the menu keeps it alive.
    virtual CMenu* GetSheetContextMenu() { return contextMenu_; }
    virtual void SetSheetContextMenu(CMenu* menu) { contextMenu_ = menu; }
    virtual CEditString* GetEditField() const;
    virtual bool IsEditFieldOpen() const;
    virtual CEditString* OpenEditField(const CRectL& rect, const CFont& font, const CString& text, ETextAlign align,
                                       bool select);
    virtual void CloseEditField();
    virtual bool HandleSheetMenu(const CMenuMessage&) { return false; }
    virtual bool HandleSheetCommand(const CCommandMessage&) { return false; }
    virtual bool HandleSheetValue(const CValueMessage&) { return false; }
    // Confirms an open field on Return or Enter.
    virtual bool HandleSheetKeyboard(const CKeyboardMessage& message);
    virtual CEditString* MakeEditField(const CRectL& rect, const CFont& font, ETextAlign align);

    void AdjustView(const CRectL& delta) override;
    void PreScroll(int dx, int dy) override;
    void DoDeactivate() override;
    void DestructPane() override;
    void Target_Deactivate() override;

private:
    void DeleteEditField();

    CMenu* contextMenu_ = nullptr;
    CEditString* editField_ = nullptr;
};

} // namespace Kalvex
