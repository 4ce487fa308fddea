#pragma once
// The framework's drawn label: one text in a font, aligned in the pane, on one
// line (shortened when asked) or wrapped. A hot-key link passes the label's hot key
// to another pane; a scrub link lets a horizontal drag on the label step a numeric
// pane, one point a step.

#include "framework/drawing/CFont.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CString.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CMouseState;

constexpr unsigned int kStatic_NoOptions = 0, kStatic_Wrap = 1, kStatic_GroupTitle = 2;

class CStaticText;

// Measures an unset width or height from the text, its font and the static options.
template <>
class CPaneBuilder<CStaticText> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CStaticText : public CPane {
public:
    // From a layout: the pane's settings, "text", "text_font", "text_align_x" (else
    // "text_align"), "text_align_y", "text_trim", "hotkey_id", "scrub_id" and the static options.
    CStaticText(CView& parent, CExpressView& layout);
    CStaticText(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, const CString& text, const CFont& font, ETextAlign alignX, ETextAlign alignY, bool wrap,
                bool groupTitle);
    CStaticText(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CObjID hotKeyId, CObjID scrubId, const CString& text, const CFont& font, ETextAlign alignX,
                ETextAlign alignY, ETextTrim trim, bool wrap, bool groupTitle);
    ~CStaticText() override;

    static CPaneBuilder<CStaticText>* GetBuilder();

    virtual void SetText(const CString& text, bool now);
    virtual void SetFont(const CFont& font, bool now);
    virtual void SetXAlign(ETextAlign align, bool now);
    virtual void SetYAlign(ETextAlign align, bool now);
    virtual void SetTrim(ETextTrim trim, bool now);
    virtual void SetHotKeyID(CObjID id, bool now);
    virtual void SetScrubID(CObjID id, bool now);
    virtual void SetWrap(bool wrap, bool now);
    virtual void SetGroupTitle(bool on, bool now);
    virtual CPane* GetHotKeyPane() const;
    virtual CPane* GetScrubPane() const;
    virtual bool CanScrubPane() const;

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    void Draw(const CViewState& s) override;
    void SetCursor(const CMouseState& m) override;
    bool HandleHotKey(const CKeyboardMessage& m) override;
    // A drag on a label with a usable scrub pane scrubs it.
    void Click(const CMouseClick& click) override;
    bool TrackBegin(CViewTracker& tracker) override;
    bool TrackChange(CViewTracker& tracker, bool moved, bool modifiersChanged) override;
    bool TrackIdle(CViewTracker& tracker, const CSystemTime& time) override;
    void TrackEnd(CViewTracker& tracker, bool cancelled) override;

    // The steps of one drag on the label: the start, each move (the horizontal
    // movement since the last state) and the end, as the label's tracker reports them.
    void ScrubBegin(const CMouseState& m);
    void ScrubMove(const CMouseState& previous, const CMouseState& current, bool modifiersChanged);
    void ScrubEnd(const CMouseState& m);

    const CString& GetText() const { return text_; }
    CObjID GetHotKeyID() const { return hotKeyId_; }
    CObjID GetScrubID() const { return scrubId_; }
    // The flag word for the port's text operations.
    CFlags<unsigned int> TextFlags(bool drawing) const;

private:
    void Changed(bool sizeChanged, bool now);

    CString text_;
    CFont font_;
    ETextAlign alignX_ = 0, alignY_ = 0;
    ETextTrim trim_ = kTrim_None;
    CObjID hotKeyId_, scrubId_;
    bool wrap_ = false, groupTitle_ = false;
    mutable CPointL minSize_;
    mutable bool sizeValid_ = false;
};

} // namespace Kalvex
