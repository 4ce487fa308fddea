#pragma once
// The window's shared field editor, bound to the one framework text field that is
// editing: the clipboard and select-all keys reach that field's own commands, Return
// breaks the line only where the field takes line breaks, and other keys go through
// the field's key handling before the native editor's.
namespace Native {
struct Event;
class TextEditor;
} // namespace Native

namespace Kalvex {

class CEditString;

class OrthelionCocoaFieldEditor {
public:
    OrthelionCocoaFieldEditor() = default;
    OrthelionCocoaFieldEditor(const OrthelionCocoaFieldEditor&) = delete;
    OrthelionCocoaFieldEditor& operator=(const OrthelionCocoaFieldEditor&) = delete;

    // Null unbinds.
    void SetKalvexEdit(CEditString* edit) { edit_ = edit; }
    CEditString* GetKalvexEdit() const { return edit_; }

    // Return in the bound field: true when a line break was typed; false leaves the
    // key to the native editor, which ends the editing.
    bool InsertNewline();
    // Command-X, C, V and A of the bound field; true when answered.
    bool PerformKeyEquivalent(const Native::Event& event);
    // True when the field or the native editor took the key.
    bool KeyDown(const Native::Event& event);
    bool KeyUp(const Native::Event& event);

private:
    bool Key(const Native::Event& event, bool down);
    Native::TextEditor* NativeEditor() const;

    CEditString* edit_ = nullptr;
};

} // namespace Kalvex
