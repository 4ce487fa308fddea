#pragma once
// The framework's own alert window, built in code: an icon, the message, an optional
// detail text, prompt field and do-not-show-again box, and up to four push buttons
// in the order of an alert style; run modally, answering the pressed button's id.
#include "framework/ui/CAlert.h"
#include "framework/ui/CSystemAlert.h"

namespace Kalvex {

class CCheckButton;
class CEditString;
class CPushButton;
class CStaticText;

class CMessageAlert : public CAlert {
public:
    // A null default id makes the style's first button the default.
    CMessageAlert(CExecutable* owner, EAlertStyle style, EAlertIcon icon, const CString& message, const CString& detail,
                  const CString& title, CObjID defaultButton, bool showDoNotShowAgain, bool doNotShowAgain,
                  bool showPrompt, bool evenSpacedButtons);
    ~CMessageAlert() override;

    // An empty label leaves the button out.
    void SetButtonLabel(CObjID id, const CString& label);
    void SetPromptText(const CString& text) { prompt_ = text; }
    const CString& GetPromptText() const { return prompt_; }
    void SetDoNotShowAgainLabel(const CString& label);
    void SetDoNotShowAgain(bool on);
    bool GetDoNotShowAgain() const { return doNotShowAgain_; }
    void SetCancelButtonID(CObjID id) { cancelId_ = id; }
    void SetEvenSpacedButtons(bool on) { evenSpaced_ = on; }
    CPushButton* ButtonFromID(CObjID id) const;
    // Runs the alert modally; the flag is read before and written after. The null id
    // when the alert closed without a button.
    CObjID RunAlert(bool* doNotShowAgain = nullptr);

    // The size the content starts from, before the labels and texts are measured.
    CPointL GetContentSize() const { return CPointL(contentWidth_, contentHeight_); }
    CStaticText* GetMessageText() const { return message_; }
    CStaticText* GetDetailText() const { return detail_; }
    CEditString* GetPromptField() const { return promptField_; }
    CCheckButton* GetCheckBox() const { return checkBox_; }
    EAlertStyle GetStyle() const { return style_; }

    void DoBuild() override;
    void DoDispose() override;
    CView* InitTabStop() override;
    CButtonControl* GetCancelButton() const override;
    void Draw(const CViewState& s) override;
    bool HandleMenu(const CMenuMessage& message) override;
    bool HandleCommand(const CCommandMessage& message) override;
    bool HandleValue(const CValueMessage& message) override;

private:
    void DrawIcon();

    EAlertStyle style_;
    EAlertIcon icon_;
    CString messageText_, detailText_, title_, prompt_;
    CString labels_[4];
    CString doNotShowAgainLabel_;
    CObjID ids_[4];
    CObjID defaultId_;
    CObjID cancelId_;
    CObjID result_;
    bool showDoNotShowAgain_, doNotShowAgain_, showPrompt_, evenSpaced_;
    int contentWidth_ = 320, contentHeight_ = 153;
    CStaticText* message_ = nullptr;
    CStaticText* detail_ = nullptr;
    CEditString* promptField_ = nullptr;
    CPushButton* buttons_[4] = {};
    CCheckButton* checkBox_ = nullptr;
};

} // namespace Kalvex
