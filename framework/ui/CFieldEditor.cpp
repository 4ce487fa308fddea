/*
 * Routes native key events to the bound text field first and to its native editor second. Command
 * shortcuts become calls to the field's editing commands, while ordinary keys are wrapped as
 * handler information for the field and passed on if it does not handle them. Everything depends
 * on the binding: with no field bound, each entry point returns false and does nothing.
 */
#include "framework/ui/CFieldEditor.h"

#include <memory>

#include "framework/controls/native/CEditString.h"
#include "framework/controls/native/CSystemControl.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/NativeEvents.h"
#include "platform/ui/Event.h"
#include "platform/ui/TextEditor.h"

namespace Kalvex {

namespace {

// The framework's key codes of the letters, a being 10.
constexpr unsigned int kLetterA = 10, kLetterC = 12, kLetterV = 31, kLetterX = 33;

} // namespace

// Null both when no field is bound and when the bound field has no native editor, so a non-null
// result also proves that edit_ is set; Key relies on this.
Native::TextEditor* OrthelionCocoaFieldEditor::NativeEditor() const
{
    return edit_ ? edit_->Editor() : nullptr;
}

bool OrthelionCocoaFieldEditor::InsertNewline()
{
    Native::TextEditor* editor = NativeEditor();
    if (!edit_ || !editor || !edit_->ShouldInsertNewLine())
        return false;
    PartnerCall([&] { editor->InsertNewline(); });
    return true;
}

bool OrthelionCocoaFieldEditor::PerformKeyEquivalent(const Native::Event& event)
{
    // The empty test must precede the message below, which reads the first character.
    if (!edit_ || event.type != Native::EventType::KeyDown || event.charactersIgnoringModifiers.empty())
        return false;
    const CKeyboardMessage message(kMsg_KeyDown, CKeyboardKey(event.keyCode, event.charactersIgnoringModifiers[0]),
                                   EventModifiers(event), EventTime(event));
    const CKeyboardMod command(CKeyboardMod::kCommand);
    // Written inside the lambda through its reference capture, since the result has to come back
    // from within PartnerCall. Cut, copy and select all count as answered whatever the field did
    // with them.
    bool answered = false;
    PartnerCall([&] {
        if (message.MatchesKeyCommand(kLetterX, command, true)) {
            edit_->DoCut();
            answered = true;
        } else if (message.MatchesKeyCommand(kLetterC, command, true)) {
            edit_->DoCopy();
            answered = true;
        } else if (message.MatchesKeyCommand(kLetterV, command, true)) {
            // Answered even with nothing to paste, so the key goes no further.
            if (edit_->CanPaste())
                edit_->DoPaste();
            answered = true;
        } else if (message.MatchesKeyCommand(kLetterA, command, true)) {
            edit_->SelectAll();
            answered = true;
        }
    });
    return answered;
}

bool OrthelionCocoaFieldEditor::Key(const Native::Event& event, bool down)
{
    Native::TextEditor* editor = NativeEditor();
    if (!editor)
        return false;
    // A key without characters (a bare modifier, say) is the native editor's.
    if (!event.charactersIgnoringModifiers.empty()) {
        // Starts as not handled, so the native editor gets the key unless the field reports
        // otherwise.
        int status = CProcess::kEventNotHandled;
        THandlerInfo info;
        // The handler information holds its own copy of the event, independent of the caller's
        // reference.
        info.event = std::make_shared<Native::Event>(event);
        PartnerCall([&] { status = edit_->HandleEditStringEvent(info); });
        if (status != CProcess::kEventNotHandled)
            return true;
    }
    return down ? editor->KeyDown(event) : editor->KeyUp(event);
}

bool OrthelionCocoaFieldEditor::KeyDown(const Native::Event& event)
{
    return Key(event, true);
}

bool OrthelionCocoaFieldEditor::KeyUp(const Native::Event& event)
{
    return Key(event, false);
}

} // namespace Kalvex
