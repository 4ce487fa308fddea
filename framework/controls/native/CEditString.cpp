/*
 * Runs an editable text pane on top of a native text field that holds the text itself. Focus and
 * state changes lead to SetEditable, which binds or releases the window's shared field editor and
 * starts or ends the edit. Keys reach the partner first, go through HandleEditStringEvent and its
 * rules, and return to the native field when the pane does not take them. Edits, commits and the
 * start of an edit are reported through SendReason. Two bits in bits_, kNoChangeReports and
 * kEntering, keep the pane's own text changes and nested commits from being reported as the
 * user's.
 */
#include "framework/controls/native/CEditString.h"

#include <algorithm>

#include "framework/drawing/CBrush.h"
#include "framework/drawing/CCursor.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CValueMessage.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CFieldEditor.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/NativeEvents.h"
#include "platform/ui/Event.h"
#include "platform/ui/TextField.h"

namespace Kalvex {

namespace {

CFlags<unsigned int> WithOption(CFlags<unsigned int> flags, unsigned int add)
{
    return CFlags<unsigned int>(flags.Value() | add);
}

// The window's field editor while it is bound to this field, else null.
OrthelionCocoaFieldEditor* BoundFieldEditor(const CEditString* edit)
{
    CWindow* window = edit ? edit->GetWindow() : nullptr;
    if (!window)
        return nullptr;
    OrthelionCocoaFieldEditor* editor = window->GetFieldEditor(nullptr, false);
    // The editor is shared by the window, so it may be serving another field; only a match with
    // this pane counts.
    return editor->GetKalvexEdit() == edit ? editor : nullptr;
}

void UnbindFieldEditor(const CEditString* edit)
{
    // Clears the link only if it is this pane's, so another field's running edit is left alone.
    if (OrthelionCocoaFieldEditor* editor = BoundFieldEditor(edit))
        editor->SetKalvexEdit(nullptr);
}

// A partner that can give up the keys without calling back into its pane.
class QuietResign {
public:
    // Not a template, so SetEditable can reach a partner of whichever field type with one cast.
    virtual ~QuietResign() = default;
    virtual void ResignQuietly() = 0;
};

// The partner: the native field with its back pointer. Every call into the pane
// runs inside the partner ladder; without a pane the field behaves natively.
template <typename Field>
class EditPartner : public Field, public QuietResign {
public:
    // The callbacks capture the partner, not the pane, and test edit_ on each call, so they fall
    // silent once Detach has cleared it.
    EditPartner(const Native::Rect& frame, CEditString* edit) : Field(frame), edit_(edit)
    {
        Native::TextEditor::Delegate& d = this->Editor().GetDelegate();
        d.action = [this] {
            if (edit_)
                PartnerCall([this] { edit_->SendEnteredCommand(); });
        };
        d.textChanged = [this] {
            this->SetNeedsDisplay(true);
            if (edit_)
                PartnerCall([this] {
                    // The size is settled before the change is reported, so a listener sees the
                    // field already grown.
                    edit_->SyncAutoGrow();
                    edit_->Changed();
                });
        };
        // A validator's refusal in Entered becomes the answer given to the native editor; without
        // a pane the edit may end.
        d.shouldEndEditing = [this] {
            bool accepted = true;
            if (edit_)
                PartnerCall([&] { accepted = edit_->Entered(); });
            return accepted;
        };
        // Return breaks the line only where the field takes line breaks.
        d.doCommand = [this](const std::string& command, const Native::Event&) {
            OrthelionCocoaFieldEditor* editor = BoundFieldEditor(edit_);
            return command == "insertNewline:" && editor && editor->InsertNewline();
        };
    }
    // After this the field behaves natively and no longer touches the pane, which may be destroyed
    // first.
    void Detach() { edit_ = nullptr; }

    bool KeyDown(const Native::Event& event) override
    {
        if (!edit_)
            return Field::KeyDown(event);
        // Command keys are offered to the bound field editor as shortcuts before the pane's key
        // rules see them.
        if (event.modifiers & Native::kCommandKey)
            if (OrthelionCocoaFieldEditor* editor = BoundFieldEditor(edit_))
                if (editor->PerformKeyEquivalent(event))
                    return true;
        // Starts as not handled, so the native field gets the key unless the pane claims it.
        int status = CProcess::kEventNotHandled;
        THandlerInfo info;
        info.event = std::make_shared<Native::Event>(event);
        PartnerCall([&] { status = edit_->HandleEditStringEvent(info); });
        return status == CProcess::kEventNotHandled ? Field::KeyDown(event) : true;
    }
    // The pane has already ended its edit; its callbacks would end it again and close
    // the popups the new focus may have opened.
    void ResignQuietly() override
    {
        Native::Window* window = this->GetWindow();
        // Does nothing when another view already has the keys, so the new owner is not disturbed.
        if (!window || Native::FirstResponder(window) != this)
            return;
        CEditString* const edit = edit_;
        // With no pane set, the callbacks that resigning triggers find nothing to call. The
        // pointer is put back afterwards because the partner stays in use.
        edit_ = nullptr;
        Native::MakeFirstResponder(window, nullptr);
        edit_ = edit;
    }
    bool AcceptsFirstResponder() const override
    {
        return edit_ ? edit_->CanBullseye() && Field::AcceptsFirstResponder() : Field::AcceptsFirstResponder();
    }
    bool BecomeFirstResponder() override
    {
        if (!edit_)
            return Field::BecomeFirstResponder();
        // BecomeBullseye can lead to Bullseye_Activate and SetEditable(true), which makes this
        // field first responder again. The nested call takes the native path instead of asking the
        // pane a second time.
        if (becoming_)
            return Field::BecomeFirstResponder();
        bool ok = false;
        becoming_ = true;
        PartnerCall([&] { ok = edit_->IsActive() && edit_->BecomeBullseye(true); });
        becoming_ = false;
        // The native field takes the keys only if the pane is active and accepted the focus;
        // otherwise the request is refused.
        return ok && Field::BecomeFirstResponder();
    }

private:
    CEditString* edit_;
    bool becoming_ = false;
};

// The partner's type is chosen once, from the bits at construction. A new type here also needs a
// DetachPartner call in both the destructor and DestructPane.
Native::TextField* MakePartner(unsigned int bits, const Native::Rect& frame, CEditString* edit)
{
    if (bits & EditBits::kCanScroll)
        return new EditPartner<Native::TextView>(frame, edit);
    if (bits & EditBits::kPassword)
        return new EditPartner<Native::SecureTextField>(frame, edit);
    return new EditPartner<Native::TextField>(frame, edit);
}

// The cast matches only a partner built on exactly F, so callers try each type in turn and the
// ones that do not fit do nothing.
template <typename F>
void DetachPartner(Native::TextField* field)
{
    if (auto* p = dynamic_cast<EditPartner<F>*>(field))
        p->Detach();
}

} // namespace

CEditString::CEditString(CView& parent, const CRectL& frame, const CRectL& whiteSpace, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> editOptions, const CFont& font,
                         ETextAlign align, int maxCharacters)
    : CSystemControl(parent, frame, CRectL(0, 0, 0, 0), WithOption(options, kView_TabStop | kView_InvalidOnActivate),
                     binding, id, font),
      bits_(EditBitsFromOptions(editOptions.Value())), whiteSpace_(whiteSpace), maxCharacters_(maxCharacters)
{
    // Runs in the body because it reads bits_ and whiteSpace_, which must be initialised first.
    Construct(align);
}

CEditString::~CEditString()
{
    // The window's editor and the native partner both point at this pane, so both links are cut
    // here. After DestructPane has run, repeating this is harmless: an editor no longer bound here
    // is skipped.
    UnbindFieldEditor(this);
    if (Native::TextField* f = Field()) {
        DetachPartner<Native::TextField>(f);
        DetachPartner<Native::SecureTextField>(f);
        DetachPartner<Native::TextView>(f);
    }
}

void CEditString::Construct(ETextAlign align)
{
    // A framed field needs 2 more pixels of margin on each side; SyncAutoGrow later counts them in
    // the wanted size.
    if (bits_ & EditBits::kFramed)
        whiteSpace_ = CRectL(whiteSpace_.left + 2, whiteSpace_.top + 2, whiteSpace_.right + 2, whiteSpace_.bottom + 2);
    Native::TextField* field = MakePartner(bits_, ToNativeRect(ControlRect()), this);
    SetPartner(field);
    InitializeControl();
    if (bits_ & EditBits::kFramed) {
        // The field sits inside the frame the pane draws.
        Native::Rect r = field->Frame();
        // A field at (10, 10) sized 100 by 20 becomes (12, 13) sized 96 by 16. This comes after
        // InitializeControl and starts from the partner's frame at that point.
        field->SetFrame({{r.origin.x + 2, r.origin.y + 3}, {r.size.width - 4, r.size.height - 4}});
    }
    field->SetEditable(!(bits_ & EditBits::kReadOnly));
    Native::TextEditor& editor = field->Editor();
    if (GetFont().GetNativeFont())
        editor.SetFont(GetFont().GetNativeFont());
    // Several lines without scrolling use the plain text field, so wrapping is switched on here.
    if ((bits_ & EditBits::kMultiLine) && !(bits_ & EditBits::kCanScroll)) {
        editor.SetWraps(true);
        editor.SetFieldEditor(false);
    }
    // Alignment and colours go to the partner's editor and would do nothing before SetPartner.
    SetAlignment(align);
    ApplyTextColors();
}

void CEditString::ApplyTextColors()
{
    Native::TextEditor* e = Editor();
    CColor text, background, selection;
    // GetTextColors may decline by returning false, which leaves the editor's colours as they are.
    if (!e || !GetTextColors(text, background, selection))
        return;
    // The high byte holds transparency.
    const auto native = [](const CColor& c) {
        // Alpha is the inverse of the high byte: 0 gives 1.0, opaque, and 0xFF gives 0.0. The
        // other channels are scaled from 0..255 to 0..1.
        return Native::Color{c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0,
                             (255 - ((c.Value() >> 24) & 0xFF)) / 255.0};
    };
    e->SetTextColor(native(text));
    e->SetBackgroundColor(native(background));
    e->SetSelectionColor(native(selection));
    e->SetCaretColor(native(text));
    if (Native::TextField* f = Field())
        f->SetNeedsDisplay(true);
}

Native::TextField* CEditString::Field() const
{
    // The unchecked cast relies on the partner being one made by MakePartner, whose results are
    // all text fields. Null without a partner, and then Editor() is null too, which the other
    // methods test for.
    return static_cast<Native::TextField*>(GetPartner());
}

Native::TextEditor* CEditString::Editor() const
{
    return Field() ? &Field()->Editor() : nullptr;
}

void CEditString::SetAlignment(ETextAlign align)
{
    Native::TextEditor* e = Editor();
    if (!e)
        return;
    switch (align) {
    case kAlign_Left:
        e->SetAlignment(Native::TextEditor::kAlignLeft);
        break;
    case kAlign_Center:
        e->SetAlignment(Native::TextEditor::kAlignCenter);
        break;
    case kAlign_Right:
        e->SetAlignment(Native::TextEditor::kAlignRight);
        break;
    case kAlign_Full:
        e->SetAlignment(Native::TextEditor::kAlignJustified);
        break;
    default:
        e->SetAlignment(Native::TextEditor::kAlignNatural);
        break;
    }
}

// Starts or ends an edit; asking for the current state does nothing, so repeated focus and
// activation calls do not send the reports twice.
void CEditString::SetEditable(bool on)
{
    if (on == IsEditable())
        return;
    if (on) {
        // The bit is set before the calls below, which can lead back into the pane through
        // BecomeFirstResponder.
        Set(EditBits::kEditing, true);
        if (CWindow* window = GetWindow())
            window->GetFieldEditor(this, true);
        if (Native::TextField* f = Field())
            if (!(bits_ & EditBits::kCanScroll) && f->GetWindow())
                Native::MakeFirstResponder(f->GetWindow(), f);
        SyncAutoGrow();
        DoEditOn();
    } else {
        Set(EditBits::kEditing, false);
        // Unbound before the resign, so BoundFieldEditor no longer finds an editor for this pane
        // while the native field gives up the keys.
        UnbindFieldEditor(this);
        // The native field gives up the keys too, or it keeps taking them (Return among
        // them) from the view that took the focus back.
        if (auto* partner = dynamic_cast<QuietResign*>(Field()))
            partner->ResignQuietly();
        // Written back as typed: a typed "$$$/" text stays text.
        SetString(GetString(), false, false);
        // Comes last, when the text is settled. SetString has restored the guard bits by now; with
        // kEntering still set, Entered would return without reporting.
        DoEditOff();
    }
}

void CEditString::DoEditOn()
{
    SendReason(1);
}

void CEditString::DoEditOff()
{
    // The result is not used: the edit is already over here, so a refusal only holds back the
    // report, not the end of the edit.
    Entered();
}

void CEditString::Bullseye_Activate()
{
    // An inactive field may hold the focus without editing; DoActivate starts the edit when the
    // activation comes.
    if (!IsActive())
        return;
    ApplyTextColors();
    SetEditable(true);
    // Selects after SetEditable, once the edit has been started.
    BullseyeSelect();
}

void CEditString::Bullseye_Deactivate()
{
    // Ends the edit, with its validation and report, before the base class handles the loss of
    // focus.
    SetEditable(false);
    CSystemControl::Bullseye_Deactivate();
}

// The text colours follow every change of the enabled and active states, not only a
// focus: a field made before its window was active would read as disabled otherwise.
void CEditString::DoEnable()
{
    CSystemControl::DoEnable();
    // Editing needs the field enabled, active and focused. This hook and DoActivate each test the
    // conditions they do not bring about, so the edit resumes whichever comes last.
    if (IsActive() && IsBullseye())
        SetEditable(true);
    ApplyTextColors();
}

void CEditString::DoDisable()
{
    // The edit ends before the base class processes the disabling, while the colours follow it
    // because GetTextColors depends on the resulting state.
    SetEditable(false);
    CSystemControl::DoDisable();
    ApplyTextColors();
}

void CEditString::DoActivate()
{
    CSystemControl::DoActivate();
    if (IsAble() && IsBullseye())
        SetEditable(true);
    ApplyTextColors();
}

void CEditString::DoDeactivate()
{
    // Same order as in DoDisable: commit, then the base class, then the colours. The focus is not
    // given up here, so DoActivate can resume the edit.
    SetEditable(false);
    CSystemControl::DoDeactivate();
    ApplyTextColors();
}

void CEditString::DestructPane()
{
    // Links are cut before the base class takes the pane apart, so no native callback can enter a
    // half-destroyed pane.
    UnbindFieldEditor(this);
    if (Native::TextField* f = Field()) {
        DetachPartner<Native::TextField>(f);
        DetachPartner<Native::SecureTextField>(f);
        DetachPartner<Native::TextView>(f);
    }
    CSystemControl::DestructPane();
}

namespace {

// Brings command and menu constants to the type that m.ID() returns, so they can be compared
// directly.
template <typename Id>
CObjID AsObjID(const Id& id)
{
    return CObjID::FromValue(id.GetValue());
}

} // namespace

void CEditString::Draw(const CViewState& s)
{
    CSystemPort* port = s.GetPort();
    if ((bits_ & EditBits::kFramed) && port) {
        CDrawTools* t = CDrawTools::Get();
        const bool live = IsEnabled() && IsActive() && IsCapable();
        const CRectL b = GetBounds();
        // The band is 3 pixels wide, drawn as four strips that do not overlap: with bounds 100 by
        // 20 the top covers rows 0 to 2, the bottom 17 to 19 and the sides the rows between.
        const CBrush band(live ? t->Color_DropDownFill() : t->Color_DropDownDisabledFill(), kDrawCopy);
        port->FillRect(CRectL(b.left, b.top, b.right, b.top + 3), band);
        port->FillRect(CRectL(b.left, b.bottom - 3, b.right, b.bottom), band);
        port->FillRect(CRectL(b.left, b.top + 3, b.left + 3, b.bottom - 3), band);
        port->FillRect(CRectL(b.right - 3, b.top + 3, b.right, b.bottom - 3), band);
        const CColor edge = live && IsBullseye() ? t->Color_3DSelect()
            : live                               ? t->Color_DropDownBorder()
                                                 : t->Color_DropDownDisabledBorder();
        // Drawn after the band, over its outermost pixel; the other two pixels of the band stay
        // visible. The edge takes the select colour only when the field is live and has the focus.
        const CBrush border(edge, kDrawCopy);
        port->FillRect(CRectL(b.left, b.top, b.right, b.top + 1), border);
        port->FillRect(CRectL(b.left, b.bottom - 1, b.right, b.bottom), border);
        port->FillRect(CRectL(b.left, b.top + 1, b.left + 1, b.bottom - 1), border);
        port->FillRect(CRectL(b.right - 1, b.top + 1, b.right, b.bottom - 1), border);
    }
    CSystemControl::Draw(s);
}

CString CEditString::GetString() const
{
    CString s;
    if (Native::TextEditor* e = Editor()) {
        const std::string text = e->String();
        // The length is passed along, so the copy does not depend on a terminating zero. Without a
        // partner the result is the empty string.
        s.AssignUTF8(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()));
    }
    return s;
}

// Replaces the text without a change report. With resolve set, the text is first run through
// ConvertTokstring; SetEditable passes false for text the user typed.
void CEditString::SetString(const CString& text, bool resolve, bool)
{
    CString s(text);
    // A password is never looked up as a key.
    if (resolve && !(bits_ & EditBits::kPassword))
        s.ConvertTokstring();
    Native::TextField* f = Field();
    // Equal text is not set again, so the native field is left untouched.
    if (!f || s.GetUTF8String() == f->StringValue())
        return;
    // Setting the native text can call back through textChanged or shouldEndEditing; the raised
    // bits keep Changed and Entered quiet. The old bits are put back, not simply cleared, so a
    // call made from a validator leaves Entered's guards up.
    const unsigned int saved = bits_ & (EditBits::kNoChangeReports | EditBits::kEntering);
    bits_ |= EditBits::kNoChangeReports | EditBits::kEntering;
    f->SetStringValue(s.GetUTF8String());
    bits_ = (bits_ & ~(EditBits::kNoChangeReports | EditBits::kEntering)) | saved;
}

int CEditString::StringLength() const
{
    return Editor() ? Editor()->Length() : 0;
}

bool CEditString::CanFitMoreCharacters()
{
    int start = 0, end = 0;
    GetSelection(start, end);
    // The selection's length is passed too, because typing replaces the selected text: with a
    // selection from 2 to 5 it is 3.
    return EditCanFitMoreCharacters(maxCharacters_, StringLength(), end - start);
}

bool CEditString::HasSelection() const
{
    return Editor() && Editor()->HasSelection();
}

void CEditString::GetSelection(int& start, int& end) const
{
    // Both ends are set first, so callers get 0 and 0 when there is no editor.
    start = end = 0;
    if (Native::TextEditor* e = Editor())
        start = e->SelectionStart(), end = e->SelectionEnd();
}

void CEditString::SetSelection(int start, int end)
{
    // Equal ends put the caret at that place.
    if (Native::TextEditor* e = Editor())
        e->SetSelection(start, end);
}

void CEditString::SetAutoGrow(bool on)
{
    Set(EditBits::kAutoGrow, on);
    SyncAutoGrow();
}

void CEditString::SetAutoGrowOptions(int anchor, int minWidth, int maxWidth, int minLines, int maxLines)
{
    anchor_ = anchor;
    // Each maximum is raised to its minimum, so the ranges are never inverted: widths 1 and 2
    // become 3 and 3, and line counts of 0 and 0 become 1 and 1.
    minGrowWidth_ = std::max(minWidth, 3);
    maxGrowWidth_ = std::max(minGrowWidth_, maxWidth);
    minGrowLines_ = std::max(minLines, 1);
    maxGrowLines_ = std::max(minGrowLines_, maxLines);
    SyncAutoGrow();
}

void CEditString::SyncAutoGrow()
{
    // Resizing the enclosure can lead back here; kGrowing makes such a nested call return at once.
    // Each path past the point where it is set must clear it again.
    if (!DoesAutoGrow() || (bits_ & EditBits::kGrowing))
        return;
    Native::TextEditor* e = Editor();
    CView* parent = GetParent();
    if (!e || !parent)
        return;
    Set(EditBits::kGrowing, true);
    CRectL l;
    parent->GetView(l);
    const std::string text = e->String();
    // Measured with a trailing space, which leaves room after the last character. Empty text
    // counts as 0 wide.
    const double textWidth = text.empty() ? 0 : e->TextWidth(text + " ");
    const bool scrolls = (bits_ & EditBits::kMultiLine) && (bits_ & EditBits::kCanScroll);
    const int wanted =
        EditWantedWidth(text.empty(), textWidth, minGrowWidth_, maxGrowWidth_, whiteSpace_, scrolls ? 15 - 1 : 0);
    CRectL r;
    GetEnclosureView(r);
    CRectL grown = EditGrowWidth(r, wanted, anchor_, l);
    // The enclosure is touched only on a real change, which spares a needless layout.
    if (grown != r)
        SetEnclosureView(grown);
    if (bits_ & EditBits::kMultiLine) {
        const int lineHeight = int(e->LineHeight());
        // Asked for after the width has been set, since a new width can change how many lines the
        // text wraps to.
        const int height = EditWantedHeight(e->LineCount(), lineHeight, minGrowLines_, maxGrowLines_, whiteSpace_);
        // Read afresh, as the width step may have changed it; growing from the earlier rectangle
        // could undo that step.
        GetEnclosureView(r);
        grown = EditGrowHeight(r, height, anchor_, l);
        if (grown != r)
            SetEnclosureView(grown);
    }
    Set(EditBits::kGrowing, false);
}

void CEditString::DoUndo()
{
    if (Native::TextEditor* e = Editor())
        e->Undo();
}

// Repeats the limits HandleMenu shows, because HandleCommand and the key actions get here without
// asking the menu.
void CEditString::DoCut()
{
    Native::TextEditor* e = Editor();
    // A password never leaves the field.
    if (e && !(bits_ & (EditBits::kReadOnly | EditBits::kPassword)) && HasSelection())
        e->Cut();
}

void CEditString::DoCopy()
{
    Native::TextEditor* e = Editor();
    // Read-only text may be copied, as copying does not change it.
    if (e && !(bits_ & EditBits::kPassword) && HasSelection())
        e->Copy();
}

void CEditString::DoPaste()
{
    Native::TextEditor* e = Editor();
    if (e && !(bits_ & EditBits::kReadOnly))
        e->Paste();
}

void CEditString::DoClear()
{
    Native::TextEditor* e = Editor();
    if (e && !(bits_ & EditBits::kReadOnly) && HasSelection())
        e->Delete();
}

// Reports 1 when an edit starts, 4 on a change and 5 on a commit. A field without an ID sends
// nothing.
void CEditString::SendReason(int reason)
{
    if (ID() == kID_NULL)
        return;
    SendValue(CValueMessage(this, ID(), reason));
}

bool CEditString::HandleCommand(const CCommandMessage& m)
{
    // Edit commands count as handled even when they have no effect, such as undo with nothing to
    // undo or cut on a password, so they do not travel on to another target. When the field is not
    // editing, all go to the base class.
    if (IsEditable()) {
        const CObjID id = m.ID();
        if (id == AsObjID(kCmnd_Undo)) {
            if (CanUndo())
                DoUndo();
            return true;
        }
        if (id == AsObjID(kCmnd_Cut))
            return DoCut(), true;
        if (id == AsObjID(kCmnd_Copy))
            return DoCopy(), true;
        if (id == AsObjID(kCmnd_Paste))
            return DoPaste(), true;
        if (id == AsObjID(kCmnd_Clear))
            return DoClear(), true;
        if (id == AsObjID(kCmnd_SelectAll))
            return SelectAll(), true;
    }
    return CSystemControl::HandleCommand(m);
}

bool CEditString::HandleMenu(const CMenuMessage& m)
{
    if (IsEditable()) {
        const CObjID id = m.ID();
        const bool readOnly = bits_ & EditBits::kReadOnly;
        // A password's text never leaves the field, so cut and copy stay off for it.
        const bool secret = bits_ & EditBits::kPassword;
        if (id == AsObjID(kMenu_Edit))
            return m.SetEnabled(true), true;
        // Undo is claimed only while there is something to undo; otherwise the base class decides.
        if (id == AsObjID(kCmnd_Undo) && CanUndo())
            return m.SetEnabled(true), true;
        if (id == AsObjID(kCmnd_Redo) && CanUndo())
            return m.SetEnabled(false), true;
        if (id == AsObjID(kCmnd_Copy))
            return m.SetEnabled(HasSelection() && !secret), true;
        if (id == AsObjID(kCmnd_Cut))
            return m.SetEnabled(HasSelection() && !readOnly && !secret), true;
        if (id == AsObjID(kCmnd_Clear))
            return m.SetEnabled(HasSelection() && !readOnly), true;
        // Whether pasting is possible is left to CanPaste, which the key actions ask as well.
        if (id == AsObjID(kCmnd_Paste))
            return m.SetEnabled(CanPaste()), true;
        if (id == AsObjID(kCmnd_SelectAll))
            return m.SetEnabled(true), true;
    }
    return CSystemControl::HandleMenu(m);
}

bool CEditString::GetTextColors(CColor& text, CColor& background, CColor& selection)
{
    CDrawTools* t = CDrawTools::Get();
    // All three states must hold for the live colours. Since they change separately, the state
    // hooks above apply the colours again each time.
    if (IsActive() && IsEnabled() && IsAble()) {
        text = t->Color_ButtonText();
        background = t->Color_DropDownFill();
    } else {
        text = t->Color_3DTextDisabled();
        background = t->Color_DropDownDisabledFill();
    }
    selection = t->Color_TextSelectedBackground();
    return true;
}

// Returns the guard bits as they were, to be handed to RestoreGuards. Pairs may nest: an inner
// pair saves both bits as set and leaves them set, and only the outermost one lowers them.
unsigned int CEditString::RaiseGuards()
{
    const unsigned int saved = bits_ & (EditBits::kNoChangeReports | EditBits::kEntering);
    bits_ |= EditBits::kNoChangeReports | EditBits::kEntering;
    return saved;
}

void CEditString::RestoreGuards(unsigned int saved)
{
    bits_ = (bits_ & ~(EditBits::kNoChangeReports | EditBits::kEntering)) | saved;
}

void CEditString::Changed()
{
    // Text set by the pane itself runs with the guard raised, so only other edits are reported.
    if (!(bits_ & EditBits::kNoChangeReports))
        SendReason(4);
}

// Commits the text: validates it, then sends reason 5. False means the validator refused, and no
// report is sent.
bool CEditString::Entered()
{
    // A commit is already running, or SetString is replacing the text; answering true lets the
    // native editor go on without validating twice.
    if (bits_ & EditBits::kEntering)
        return true;
    const unsigned int quiet = bits_ & EditBits::kNoChangeReports;
    bits_ |= EditBits::kNoChangeReports | EditBits::kEntering;
    // kEntering was clear on arrival, so only the earlier kNoChangeReports has to be kept. Both
    // exits below must call this, or later commits and change reports would be suppressed.
    const auto restore = [&] { bits_ = (bits_ & ~(EditBits::kNoChangeReports | EditBits::kEntering)) | quiet; };
    if (validate_) {
        CProcess* process = CProcess::Get();
        // Tells the validator whether the field is in live use: the process is in front and the
        // pane visible, able and active.
        const bool live = process && process->IsFrontProcess() && IsVisible() && IsAble() && IsActive();
        if (!validate_(*this, validateData_, live)) {
            restore();
            return false;
        }
    }
    // Sent with the guards still up, so a listener that sets the text neither starts another
    // commit nor causes a change report.
    SendReason(5);
    restore();
    return true;
}

// Sends the field's own ID as a command, when the native field fires its action or a key rule asks
// for it. False without an ID.
bool CEditString::SendEnteredCommand()
{
    if (ID() == kID_NULL)
        return false;
    return SendCommand(CCommandMessage(this, ID()));
}

bool CEditString::IsPassKey(const CKeyboardMessage& m)
{
    return EditIsPassKey(m, bits_, IsValidKey(m));
}

bool CEditString::PreprocessKey(const CKeyboardMessage& m, bool& passOn)
{
    return EditPreprocessKey(m, bits_, Actions(), passOn);
}

// The operations the key rules may call, bound to this pane. The isPassKey and preprocessKey hooks
// are left out because PreprocessKey itself builds its set here; HandleEditStringEvent adds them.
EditKeyActions CEditString::Actions()
{
    EditKeyActions a;
    a.cut = [this] { DoCut(); };
    a.copy = [this] { DoCopy(); };
    a.paste = [this] { DoPaste(); };
    a.selectAll = [this] { SelectAll(); };
    a.canPaste = [this] { return CanPaste(); };
    a.entered = [this] { return Entered(); };
    a.sendEnteredCommand = [this] { return SendEnteredCommand(); };
    return a;
}

void CEditString::PassOn(const CKeyboardMessage& m)
{
    // The qualified call goes straight to CView's handling, bypassing this class's nearer bases.
    // The supervisor gets the key only if that declines.
    if (CView::HandleKeyboard(m))
        return;
    if (CMessenger* s = GetSupervisor())
        s->ReceiveKeyboard(m);
}

// Returns 0 when the pane has dealt with the key and kEventNotHandled when the native field
// should. Outside an edit, or for events other than keys, it leaves everything to the native
// field.
int CEditString::HandleEditStringEvent(THandlerInfo& info)
{
    if (!info.event || !IsEditable())
        return CProcess::kEventNotHandled;
    const Native::Event& event = *info.event;
    if (event.type != Native::EventType::KeyDown && event.type != Native::EventType::KeyUp)
        return CProcess::kEventNotHandled;
    // Keys that produce no text have an empty string here and count as character 0.
    const unsigned int character = event.characters.empty() ? 0 : event.characters[0];
    const CKeyboardKey key(event.keyCode, character);
    const CKeyboardMod mods = EventModifiers(event);
    const CSystemTime time = EventTime(event);
    const CKeyboardMessage raw(event.type == Native::EventType::KeyDown ? kMsg_KeyDown : kMsg_KeyUp, key, mods, time, 1,
                               event.isRepeat);
    // The field's own filters decide, so that subclasses narrow them.
    EditKeyActions actions = Actions();
    actions.isPassKey = [this](const CKeyboardMessage& m) { return IsPassKey(m); };
    actions.preprocessKey = [this](const CKeyboardMessage& m, bool& passOn) { return PreprocessKey(m, passOn); };
    // First stage: the raw key. Only the outcome kCharacter leads to the second stage, where the
    // same key is judged as text, with the length limit taken into account.
    EditKeyOutcome outcome = EditRawKeyRule(raw, bits_, IsValidKey(raw), actions);
    const CKeyboardMessage asChar(kMsg_KeyChar, key, mods, time, 1, event.isRepeat);
    const bool viaChar = outcome == EditKeyOutcome::kCharacter;
    if (viaChar)
        outcome = EditCharacterRule(asChar, bits_, IsValidKey(asChar), CanFitMoreCharacters(), actions);
    switch (outcome) {
    case EditKeyOutcome::kPassOn:
        // Passes on the message of the stage that decided, so the receiver sees a character
        // message only if the key got that far.
        PassOn(viaChar ? asChar : raw);
        return 0;
    case EditKeyOutcome::kHandled:
        return 0;
    case EditKeyOutcome::kBeep:
        Beep();
        return 0;
    default:
        // Any other outcome hands the key back, and the partner's KeyDown lets the native field
        // insert or act on it.
        return CProcess::kEventNotHandled;
    }
}

} // namespace Kalvex
