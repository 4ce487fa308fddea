#pragma once
// The framework's text field: a native control pane whose partner is the
// stand-in's one-line field, secure field or multi-line text view. Keys reach the
// partner natively; the field looks at each first (its key rules) and keeps it,
// passes it on to the pane's keyboard handling and supervisors, or leaves it to the
// native editor. It reports editing on (reason 1), typing (4) and entering (5), and
// sends its command on Return or Enter.

#include "framework/controls/native/CSystemControl.h"
#include "framework/controls/native/EditStringRules.h"
#include "framework/drawing/CSystemPort.h"

namespace Native {
class TextField;
class TextEditor;
} // namespace Native

namespace Kalvex {

class CKeyboardMessage;
class CEditString;
class CExpressView;
class CFontMetrics;

// Measures an unset width from the text width, digits or characters asked for and
// an unset height from the lines, with the frame band and the white space.
template <>
class CPaneBuilder<CEditString> : public CPaneBuilder<CSystemControl> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CSystemControl>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CEditString : public CSystemControl {
public:
    using ValidateCallback = bool (*)(CEditString&, void*, bool);

    CEditString(CView& parent, const CRectL& frame, const CRectL& whiteSpace, CFlags<unsigned int> options,
                CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> editOptions, const CFont& font,
                ETextAlign align, int maxCharacters);
    // From a layout: the pane's settings, "text_font", the white space, "text_align_x"
    // (else "text_align"), "max_characters", the text options and the grow settings.
    CEditString(CView& parent, CExpressView& layout);
    ~CEditString() override;

    static CPaneBuilder<CEditString>* GetBuilder();
    // The width a layout asks for: "text_width", "text_digits" or "text_characters".
    static int CalcDefaultWidth(CExpressView& ev, CContext& context, const CFont& font, const CFontMetrics& m,
                                const CRectL& frame, const CRectL& whiteSpace);

    // Editing state.
    virtual bool IsEditable() const { return bits_ & EditBits::kEditing; }
    virtual void SetEditable(bool on);
    virtual void DoEditOn();
    virtual void DoEditOff();
    void Bullseye_Activate() override;
    void Bullseye_Deactivate() override;
    void BullseyeSelect() override { SelectAll(); }
    void DoEnable() override;
    void DoDisable() override;
    void DoActivate() override;
    void DoDeactivate() override;
    void DestructPane() override;
    // A framed field draws a three-point band and a one-point border around its partner.
    void Draw(const CViewState& s) override;

    // Text and selection.
    virtual CString GetString() const;
    // The text as given; resolved as a localisable key only when asked and never for
    // a password. Sends nothing and does not grow the field.
    virtual void SetString(const CString& text, bool resolve, bool unused);
    virtual int StringLength() const;
    virtual bool CanFitMoreCharacters();
    virtual bool HasSelection() const;
    virtual void GetSelection(int& start, int& end) const;
    virtual void SetSelection(int start, int end);
    virtual void SelectAll() { SetSelection(0, 0x7fffffff); }

    // Options.
    void SetReturnIsEnter(bool on) { Set(EditBits::kReturnIsEnter, on); }
    void SetIgnoreFKeys(bool on) { Set(EditBits::kIgnoreFKeys, on); }
    void SetNoRangeAlert(bool on) { Set(EditBits::kNoRangeAlert, on); }
    void SetIgnoreTab(bool on) { Set(EditBits::kIgnoreTab, on); }
    void SetIgnoreEnter(bool on) { Set(EditBits::kIgnoreEnter, on); }
    void SetIgnoreReturn(bool on) { Set(EditBits::kIgnoreReturn, on); }
    void SetIgnoreEscape(bool on) { Set(EditBits::kIgnoreEscape, on); }
    void SetIgnoreXArrows(bool on) { Set(EditBits::kIgnoreXArrows, on); }
    void SetIgnoreYArrows(bool on) { Set(EditBits::kIgnoreYArrows, on); }
    void SetIgnoreInvalid(bool on) { Set(EditBits::kIgnoreInvalid, on); }
    bool ShouldInsertNewLine() const { return bits_ & EditBits::kMultiLine; }
    void SetValidateCallback(ValidateCallback callback, void* data)
    {
        validate_ = callback;
        validateData_ = data;
    }
    void ClearValidateCallback() { SetValidateCallback(nullptr, nullptr); }
    virtual void SetAlignment(ETextAlign align);
    unsigned int Bits() const { return bits_; }
    const CRectL& WhiteSpace() const { return whiteSpace_; }

    // Automatic growth.
    virtual bool DoesAutoGrow() const { return bits_ & EditBits::kAutoGrow; }
    virtual void SetAutoGrow(bool on);
    virtual void SetAutoGrowOptions(int anchor, int minWidth, int maxWidth, int minLines, int maxLines);
    void SyncAutoGrow();

    // Edit commands.
    virtual bool CanUndo() { return !(bits_ & EditBits::kReadOnly); }
    virtual bool CanPaste() { return !(bits_ & EditBits::kReadOnly); }
    virtual void DoUndo();
    virtual void DoCut();
    virtual void DoCopy();
    virtual void DoPaste();
    virtual void DoClear();

    // While editing: the edit commands and their menu states.
    bool HandleCommand(const CCommandMessage& m) override;
    bool HandleMenu(const CMenuMessage& m) override;

    // Messages.
    virtual void Changed();
    virtual bool Entered();
    virtual bool SendEnteredCommand();

    // Key filters.
    virtual bool IsValidKey(const CKeyboardMessage&) { return true; }
    virtual bool IsPassKey(const CKeyboardMessage& m);
    virtual bool PreprocessKey(const CKeyboardMessage& m, bool& passOn);
    bool HandleKeyboard(const CKeyboardMessage&) override { return false; }
    bool ReceiveKeyboard(const CKeyboardMessage&) override { return false; }
    // A native event from the partner: 0 handled, kEventNotHandled for the editor.
    virtual int HandleEditStringEvent(THandlerInfo& info);

    Native::TextField* Field() const;
    Native::TextEditor* Editor() const;

    // Sizes.
    static CRectL DefaultWhiteSpace() { return EditDefaultWhiteSpace(); }
    static CRectL DefaultFrameSize() { return EditDefaultFrameSize(); }
    static int DefaultWidth(bool framed) { return EditDefaultWidth(framed); }
    static int DefaultHeight(const CFontMetrics& m, int lines, bool framed)
    {
        return EditDefaultHeight(m.ascent, m.descent, m.leading, lines, framed);
    }
    static int CalcDefaultHeight(int textLines, const CFontMetrics& m, const CRectL& frame, const CRectL& whiteSpace)
    {
        return EditCalcDefaultHeight(textLines, m.ascent, m.descent, m.leading, frame, whiteSpace);
    }
    // The field's text, background and selection colours for its state.
    virtual bool GetTextColors(CColor& text, CColor& background, CColor& selection);

protected:
    // Sets the change-report and entering guards; returns their previous state.
    unsigned int RaiseGuards();
    void RestoreGuards(unsigned int saved);

private:
    void Construct(ETextAlign align);
    void ApplyTextColors();
    void Set(unsigned int bit, bool on) { bits_ = on ? bits_ | bit : bits_ & ~bit; }
    void PassOn(const CKeyboardMessage& m);
    EditKeyActions Actions();
    void SendReason(int reason);

    unsigned int bits_ = 0;
    CRectL whiteSpace_;
    int maxCharacters_ = 0;
    int anchor_ = 0;
    int minGrowWidth_ = 3, maxGrowWidth_ = 128, minGrowLines_ = 1, maxGrowLines_ = 3;
    ValidateCallback validate_ = nullptr;
    void* validateData_ = nullptr;
};

} // namespace Kalvex
