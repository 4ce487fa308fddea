/*
 * Lays out and runs an alert window with a message and up to four buttons, plus an icon, detail
 * text, a prompt field and a check box where asked for. The constructor only picks labels and
 * estimates a size. DoBuild creates the controls, when text can be measured, and then fits the
 * window to them. While the alert runs, the handlers copy the user's input into members, and a
 * button press stores its ID and asks the window to close. RunAlert returns that ID, so labels
 * have to be set before it is called.
 */
#include "framework/ui/CMessageAlert.h"

#include <algorithm>

#include "framework/controls/drawn/CStaticText.h"
#include "framework/controls/native/CCheckButton.h"
#include "framework/controls/native/CEditString.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMonitor.h"
#include "platform/graphics/IconReferences.h"

namespace Kalvex {

namespace {

// Horizontal space between neighbouring buttons, counted both when measuring and when placing
// them.
constexpr int kGap = 16;
constexpr int kIconSize = 64;
const char* const kDoNotShowAgain = "$$$/Kalvex/Alert/DontShowAgain=Don^}t show again";

// ConvertTokstring changes a string in place, so it works on a copy and the caller's text stays as
// it was.
CString Localized(const CString& text)
{
    CString copy(text);
    copy.ConvertTokstring();
    return copy;
}

CFlags<unsigned int> AlertFeatures(bool showPrompt)
{
    CFlags<unsigned int> f(kWin_CanMove | kWin_CanTarget | kWin_ResolutionIndependent);
    if (!showPrompt)
        f.Set(kWin_CanBullseye);
    return f;
}

// Used at construction and again in RunAlert, so the second call changes the size but not the
// monitor or the placement value.
CWindowState AlertState(const CPointL& size)
{
    return CWindowState(kMonitor_Main, size, CPointL(-50, -33));
}

// Removes the accelerator mark before measuring, since it would add width that the drawn label
// does not have. The caller's label keeps it.
int TextWidth(CSystemPort& port, const CString& text, const CFont& font)
{
    CString shown(text);
    shown.RemoveAccelerator();
    return port.StringWidth(shown, font, CFlags<unsigned int>());
}

} // namespace

// The base is constructed before the members, so its features and first size are worked out from
// the parameters and not from showPrompt_ or icon_.
CMessageAlert::CMessageAlert(CExecutable* owner, EAlertStyle style, EAlertIcon icon, const CString& message,
                             const CString& detail, const CString& title, CObjID defaultButton, bool showDoNotShowAgain,
                             bool doNotShowAgain, bool showPrompt, bool evenSpacedButtons)
    : CAlert(owner, AlertFeatures(showPrompt), AlertState(CPointL(icon != kAlertIcon_None ? 400 : 364, 118)), CObjID()),
      style_(style), icon_(icon), messageText_(Localized(message)), detailText_(Localized(detail)),
      title_(Localized(title)), cancelId_(kAlert_Cancel), showDoNotShowAgain_(showDoNotShowAgain),
      doNotShowAgain_(doNotShowAgain), showPrompt_(showPrompt), evenSpaced_(evenSpacedButtons)
{
    const CAlertButtons buttons = AlertStyleButtons(style, false);
    // There are four slots, so further buttons of a style are dropped. A slot with a blank ID
    // counts as no button throughout this class.
    for (int i = 0; i < buttons.count && i < 4; ++i) {
        ids_[i] = buttons.ids[i];
        labels_[i] = Localized(CString(buttons.labels[i]));
    }
    // Without a chosen default, the first slot is the default button, the one DoBuild places
    // furthest right.
    defaultId_ = defaultButton != CObjID() ? defaultButton : ids_[0];
    if (showDoNotShowAgain_)
        doNotShowAgainLabel_ = Localized(CString(kDoNotShowAgain));

    // The size is estimated from what will be shown, as nothing can be measured yet. An icon,
    // three buttons and the check box add 75 + 55 + 30 + 20 = 180 to the width. DoBuild corrects
    // the estimate later.
    const int count = buttons.count;
    if (showPrompt_)
        contentHeight_ += 32;
    // Added once, even when both the icon and the check box are shown.
    if (icon_ != kAlertIcon_None || showDoNotShowAgain_)
        contentWidth_ += 75;
    if (count >= 3)
        contentWidth_ += 55;
    if (count >= 4)
        contentWidth_ += 45;
    if (showDoNotShowAgain_) {
        contentWidth_ += count >= 2 ? 30 : 20;
        if (count >= 3)
            contentWidth_ += 20;
    }
}

CMessageAlert::~CMessageAlert()
{
    // Closing here lets the virtual calls made on the way still reach this class, including its
    // DoDispose. From the base destructor they no longer would.
    Close();
}

void CMessageAlert::SetButtonLabel(CObjID id, const CString& label)
{
    // A blank ID would match the first unused slot and label a button that does not exist.
    if (id == CObjID())
        return;
    for (int i = 0; i < 4; ++i)
        if (ids_[i] == id) {
            // Only the stored label changes, so a button already built keeps its old one. An empty
            // label makes DoBuild leave the button out.
            labels_[i] = Localized(label);
            return;
        }
}

void CMessageAlert::SetDoNotShowAgainLabel(const CString& label)
{
    // An empty label suppresses the check box, even when the constructor asked for it.
    doNotShowAgainLabel_ = Localized(label);
}

void CMessageAlert::SetDoNotShowAgain(bool on)
{
    // The member serves a box built later, and the call below updates one that is already there.
    doNotShowAgain_ = on;
    if (checkBox_)
        checkBox_->SetValue(on ? kOn : kOff);
}

CPushButton* CMessageAlert::ButtonFromID(CObjID id) const
{
    if (id == CObjID())
        return nullptr;
    // Buttons exist only between DoBuild and DoDispose, so outside that span the result is null,
    // as it is for a slot that was left out.
    for (int i = 0; i < 4; ++i)
        if (buttons_[i] && ids_[i] == id)
            return buttons_[i];
    return nullptr;
}

CObjID CMessageAlert::RunAlert(bool* doNotShowAgain)
{
    // Cleared first, so an alert closed without one of its own buttons returns a blank ID and not
    // the result of an earlier run.
    result_ = CObjID();
    // The pointer is both input and output. With null, the setting from the constructor or
    // SetDoNotShowAgain stays in force.
    if (doNotShowAgain)
        doNotShowAgain_ = *doNotShowAgain;
    // Replaces the provisional size given to the base, now that the constructor's allowances have
    // been added up.
    SetWindowState(AlertState(CPointL(contentWidth_, contentHeight_)));
    Run();
    if (doNotShowAgain)
        *doNotShowAgain = doNotShowAgain_;
    return result_;
}

void CMessageAlert::DoBuild()
{
    CAlert::DoBuild();
    CSystemPort& port = *this;
    const CFont labelFont = LabelFont(), buttonFont = PushButtonFont(), controlFont = ControlFont();
    CFontMetrics buttonMetrics, controlMetrics;
    port.FontMetrics(buttonFont, buttonMetrics);
    port.FontMetrics(controlFont, controlMetrics);
    const int buttonHeight = CPushButton::DefaultHeight(buttonMetrics, false);

    // The buttons that exist, their widths and the room they need together.
    bool exists[4] = {};
    int widths[4] = {};
    int need = 0, count = 0;
    for (int i = 0; i < 4; ++i) {
        // A slot needs both an ID and a label to become a button.
        exists[i] = ids_[i] != CObjID() && !labels_[i].IsEmpty();
        if (!exists[i])
            continue;
        // No button is narrower than 80: a total of 70 becomes 80, while 95 stays 95. The default
        // button is measured with its own allowance.
        widths[i] =
            std::max(80, TextWidth(port, labels_[i], buttonFont) + CPushButton::DefaultWidth(ids_[i] == defaultId_));
        // The gap is counted before each button but the first: widths of 80, 90 and 80 need 80 +
        // 106 + 96 = 282.
        need += widths[i] + (count > 0 ? kGap : 0);
        ++count;
    }
    const bool hasCheck = showDoNotShowAgain_ && !doNotShowAgainLabel_.IsEmpty();
    const int checkWidth =
        hasCheck ? TextWidth(port, doNotShowAgainLabel_, controlFont) + CCheckButton::DefaultWidth() : 0;
    CRectL b = GetBounds();
    // The 40 stands for a margin of 20 on each side, so bounds 400 wide leave 360 for the buttons.
    int space = b.right - b.left - 40;
    if (hasCheck)
        space -= checkWidth + 21;
    // Half the shortfall is rounded up so that an odd one is still covered: needing 405 with 360
    // available gives 46 / 2 = 23 a side, 46 in all.
    if (need > space) {
        // Wider by the same amount on each side.
        const int grow = (need + 1 - space) / 2;
        CRectL content;
        GetDesktopBounds(content);
        Position(CRectL(content.left - grow, content.top, content.right + grow, content.bottom));
        // Read again because the positions below are all derived from b.
        b = GetBounds();
    }

    const int buttonBottom = b.bottom - 20, buttonTop = buttonBottom - buttonHeight;
    // With an icon, the text starts 95 in: 20 of margin, 64 of icon and 11 of clear space.
    const int textLeft = b.left + (icon_ != kAlertIcon_None ? 95 : 20), textRight = b.right - 20;
    // Text stops 8 above the buttons, or 40 above them to leave a band for the prompt field.
    const int textBottom = buttonTop - (showPrompt_ ? 40 : 8);
    const bool hasDetail = !detailText_.IsEmpty();

    // With a detail text the message gets a provisional band, and the end of this method moves the
    // border between the two. Without one it takes the whole text area.
    message_ = new CStaticText(*this, CRectL(textLeft, b.top + 15, textRight, hasDetail ? b.top + 60 : textBottom),
                               CFlags<unsigned int>(), CFlags<unsigned int>(kBind_Sizeable), CObjID(), messageText_,
                               labelFont, kAlign_Left, kAlign_Top, true, false);
    if (hasDetail)
        detail_ = new CStaticText(*this, CRectL(textLeft, b.top + 67, textRight, textBottom), CFlags<unsigned int>(),
                                  CFlags<unsigned int>(kBind_XSizeable | kBind_Bottom), CObjID(), detailText_,
                                  CDrawTools::Get()->Font_UISmall(), kAlign_Left, kAlign_Top, true, false);
    if (showPrompt_) {
        CRectL m;
        message_->GetEnclosureView(m);
        const int top = m.bottom + 10;
        promptField_ = new CEditString(
            *this, CRectL(textLeft, top, textRight, top + CEditString::DefaultHeight(controlMetrics, 1, true)),
            CEditString::DefaultWhiteSpace(), CFlags<unsigned int>(kView_TabStop),
            CFlags<unsigned int>(kBind_XSizeable | kBind_Bottom), kAlert_PromptEdit, CFlags<unsigned int>(),
            controlFont, kAlign_Default, 0);
        // Starts from prompt_, which HandleValue keeps current, so a rebuilt field shows the text
        // last reported.
        promptField_->SetString(prompt_, false, false);
    }
    if (hasCheck) {
        // The label follows the box, so the box's room comes with it.
        const int top = buttonBottom - CCheckButton::DefaultHeight();
        checkBox_ =
            new CCheckButton(*this, CRectL(b.left + 20, top, b.left + 20 + checkWidth + 5, buttonBottom),
                             CFlags<unsigned int>(), CFlags<unsigned int>(kBind_FixedBottomLeft), kAlert_DoNotShowAgain,
                             controlFont, doNotShowAgainLabel_, doNotShowAgain_ ? kOn : kOff, false);
    }

    // From the right: 1, 2 and then 3 (at the text's left unless a box is shown), or
    // with a fourth button or even spacing 1, 3, 4, 2.
    const bool fourOrEven = exists[3] || evenSpaced_;
    // Maps each placing step to a slot, so IDs, labels and buttons share an index wherever a
    // button lands. Three buttons with even spacing take slot 0, then 2, skip the absent 3, and
    // end with 1.
    const int order[4] = {0, fourOrEven ? 2 : 1, fourOrEven ? 3 : 2, fourOrEven ? 1 : 3};
    int right = textRight;
    for (int k = 0; k < 4; ++k) {
        const int i = order[k];
        // An absent slot leaves right where it is, so no hole appears in the row.
        if (!exists[i])
            continue;
        CRectL r(right - widths[i], buttonTop, right, buttonBottom);
        CFlags<unsigned int> binding(kBind_FixedBottomRight);
        // The third button moves to the left edge only if the check box does not need that corner.
        // It is then outside the right-hand row, so right does not move.
        if (!fourOrEven && i == 2 && !hasCheck) {
            r = CRectL(textLeft, buttonTop, textLeft + widths[i], buttonBottom);
            binding = CFlags<unsigned int>(kBind_FixedBottomLeft);
        } else {
            // The next button ends one gap further left: from 380 with a width of 80, right
            // becomes 284.
            right -= widths[i] + kGap;
        }
        buttons_[i] = new CPushButton(*this, r, CFlags<unsigned int>(), binding, ids_[i], buttonFont, labels_[i],
                                      ids_[i] == defaultId_, ids_[i] == cancelId_);
    }

    if (!title_.IsEmpty())
        SetTitle(title_);

    // Measured after any widening, when the controls already have their final width.
    const int messageHeight = message_->GetDefaultSize().v;
    const int detailHeight = detail_ ? detail_->GetDefaultSize().v : 0;
    int textHeight = detail_ ? messageHeight + detailHeight + 15 : messageHeight + 6;
    if (!showPrompt_)
        textHeight = std::max(textHeight, 32);
    // The layout is planned for 90 of text. A message of 32 and a detail of 26 make 32 + 26 + 15 =
    // 73, so an alert without an icon shrinks by 17, while one with an icon keeps its height to
    // leave room for it.
    int grow = textHeight - 90;
    if (icon_ != kAlertIcon_None && textHeight < 90)
        grow = 0;
    // Resized only now that the controls exist, so their bindings carry them along: buttons stay
    // with the bottom edge and the message stretches.
    if (grow != 0) {
        CRectL content;
        GetDesktopBounds(content);
        Size(content.right - content.left, content.bottom - content.top + grow);
    }
    // Cuts the detail to its own height plus 2, measured up from its bottom, and gives the rest to
    // the message. With a detail bottom of 100 and a height of 26, both meet at 72.
    if (detail_) {
        CRectL d;
        detail_->GetEnclosureView(d);
        d.top = d.bottom - (detailHeight + 2);
        detail_->SetEnclosureView(d);
        CRectL m;
        message_->GetEnclosureView(m);
        m.bottom = d.top;
        message_->SetEnclosureView(m);
    }
}

// Each pointer is cleared because other methods test it to learn whether the control exists;
// deleting one that was never created does nothing. prompt_ and doNotShowAgain_ are not reset
// here, so they can still be read after the controls have gone.
void CMessageAlert::DoDispose()
{
    delete checkBox_;
    checkBox_ = nullptr;
    for (int i = 3; i >= 0; --i) {
        delete buttons_[i];
        buttons_[i] = nullptr;
    }
    delete promptField_;
    promptField_ = nullptr;
    delete detail_;
    detail_ = nullptr;
    delete message_;
    message_ = nullptr;
    CAlert::DoDispose();
}

CView* CMessageAlert::InitTabStop()
{
    // With a prompt field, typing should go there first; otherwise the base class decides.
    if (promptField_)
        return promptField_;
    return CAlert::InitTabStop();
}

CButtonControl* CMessageAlert::GetCancelButton() const
{
    if (CButtonControl* b = CAlert::GetCancelButton())
        return b;
    // If the base finds no cancel button, the second one stands in, whatever its ID, unless it is
    // the default button.
    if (cancelId_ != CObjID() && buttons_[1] && ids_[1] != defaultId_)
        return buttons_[1];
    return nullptr;
}

bool CMessageAlert::HandleCommand(const CCommandMessage& message)
{
    const CObjID id = message.ID();
    // Unused slots hold the blank ID, so without this test a command with no ID would match one of
    // them and close the alert.
    if (id != CObjID())
        for (const CObjID& button : ids_)
            if (button == id) {
                // Stored before closing is requested, so the result is already in place when
                // RunAlert goes on to return it.
                result_ = id;
                SetClosing(true);
                return true;
            }
    return CAlert::HandleCommand(message);
}

bool CMessageAlert::HandleValue(const CValueMessage& message)
{
    if (promptField_ && message.ID() == kAlert_PromptEdit) {
        prompt_ = promptField_->GetString();
        return true;
    }
    if (message.ID() == kAlert_DoNotShowAgain) {
        // The value is taken only from a message of the button type. Another type under this ID
        // changes nothing but still counts as handled.
        if (auto* typed = dynamic_cast<const CValMsg<EButtonValue>*>(&message))
            doNotShowAgain_ = typed->GetValue() == kOn;
        return true;
    }
    return CMessenger::HandleValue(message);
}

bool CMessageAlert::HandleMenu(const CMenuMessage& message)
{
    // Keeps the Edit menu enabled while there is a prompt field for its commands to act on.
    if (promptField_ && message.ID().GetValue() == kMenu_Edit.GetValue()) {
        message.SetEnabled(true);
        return true;
    }
    return CMessenger::HandleMenu(message);
}

void CMessageAlert::Draw(const CViewState& s)
{
    // The base draws first, so the icon ends up on top of its drawing.
    CAlert::Draw(s);
    if (icon_ != kAlertIcon_None)
        DrawIcon();
}

// The system's alert icon of the kind, dimmed while the alert is not able or active.
void CMessageAlert::DrawIcon()
{
    // Kinds other than caution and stop get the note icon. DrawIcon is not called for
    // kAlertIcon_None.
    const std::uint32_t type = icon_ == kAlertIcon_Caution ? Native::kCautionIconType
        : icon_ == kAlertIcon_Stop                         ? Native::kStopIconType
                                                           : Native::kNoteIconType;
    // The reference is acquired for this one drawing and has to be released after Plot.
    const void* reference = Native::GetIconRef(type);
    const CRectL b = GetBounds();
    // Its top, 15 below the window's, lines up with the top of the message.
    const CRectL at(b.left + 20, b.top + 15, b.left + 20 + kIconSize, b.top + 15 + kIconSize);
    Plot(reference, at, Native::kIconAlignCentre,
         IsAble() && IsActive() ? Native::kIconTransformNone : Native::kIconTransformDimmed, 0);
    Native::ReleaseIconRef(reference);
}

} // namespace Kalvex
