#pragma once
// The platform's modal save panel: title, prompt, message, a folder to start in, a
// proposed name (with the part before its extension selected), the extensions it
// allows, and a confirmation before an existing file is replaced. It answers 1 when
// the user chose a file (Directory and NameFieldStringValue then say which) and 0
// on cancel.
//
// The folder shown is the one given, else the folder of the document being edited
// (ORTHELION_DOCUMENT_FOLDER, an absolute path the host sets), else the user's home
// folder; never the process's working folder. A name typed without an allowed
// extension gains the first one (the chosen filter's on the desktop); another
// extension is kept only while other file types are allowed.
//
// Headless, the answers come from a test's responder, then the queued answers, then
// the event script's "save-panel" steps (see EventPlayer.h); with none of them, or
// once the script has ended, the panel cancels. On the desktop it is the toolkit's
// file chooser (folders to browse and make, the allowed types as filters), which the
// same script steps answer as a user would. A chooser that goes without an answer
// (closed, destroyed) cancels; one asking again once a replacement was declined is
// made anew where the earlier one went. Return in its name field chooses at once, so
// that the keys typed after it go to what comes next (the question, the dialog), and
// keys typed ahead into a window that has gone, or into one of the windows behind the
// panel, go to the panel while it asks.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/Geometry.h"
#include "platform/ui/Event.h"

namespace Native {

enum : int { kSavePanelCancel = 0, kSavePanelOK = 1 };

class SavePanel;

// What a back end keeps for a running panel: it shows the panel (the first time) and
// waits for the user's answer, takes a script's answer, and performs the edit
// commands on the panel's name field.
class SavePanelPeer {
public:
    virtual ~SavePanelPeer() = default;
    // kSavePanelOK with the panel's folder and name set from the user's choice.
    virtual int Ask(SavePanel& panel) = 0;
    // The answer of a script's step: the text typed into the name field and confirm,
    // or cancel; Ask then returns, or keeps asking when the text names a folder (the
    // panel shows it). Answers why the text cannot be taken (its folder is not there),
    // empty when it was.
    virtual std::string Answer(bool confirm, const std::string& typed) = 0;
    // Whether Ask is waiting for an answer and has been given none.
    virtual bool IsAsking() const = 0;
    // Whether it asks with the display's keyboard: what the user types now goes into it.
    virtual bool HasKeyboard() const { return IsAsking(); }
    // Where the panel is on the screen (screen coordinates), when it is shown.
    virtual bool Frame(Rect&) const { return false; }
    // The names of the file type filters the panel offers, in order.
    virtual std::vector<std::string> FilterNames() const { return {}; }
    // "cut:", "copy:", "paste:", "delete:" or "selectAll:" on the name field; false
    // when the field does not respond to it.
    virtual bool PerformEditCommand(const std::string&) { return false; }
    // The window manager's request to close the panel's window (its close button), or
    // with destroy the window destroyed under the panel, as a display or toolkit may do;
    // whether it asks or waits behind its question. False without a window to close.
    virtual bool CloseWindow(bool destroy) = 0;
};

class SavePanel {
public:
    SavePanel();
    ~SavePanel();
    SavePanel(const SavePanel&) = delete;
    SavePanel& operator=(const SavePanel&) = delete;

    void SetTitle(std::u16string title) { title_ = std::move(title); }
    const std::u16string& Title() const { return title_; }
    void SetPrompt(std::u16string prompt) { prompt_ = std::move(prompt); }
    const std::u16string& Prompt() const { return prompt_; }
    void SetMessage(std::u16string message) { message_ = std::move(message); }
    const std::u16string& Message() const { return message_; }
    void SetCanCreateDirectories(bool on) { canCreateDirectories_ = on; }
    bool CanCreateDirectories() const { return canCreateDirectories_; }
    void SetCanSelectHiddenExtension(bool on) { canSelectHiddenExtension_ = on; }
    bool CanSelectHiddenExtension() const { return canSelectHiddenExtension_; }
    void SetExtensionHidden(bool on) { extensionHidden_ = on; }
    bool IsExtensionHidden() const { return extensionHidden_; }
    // Empty: every type.
    void SetAllowedFileTypes(std::vector<std::string> extensions) { allowed_ = std::move(extensions); }
    const std::vector<std::string>& AllowedFileTypes() const { return allowed_; }
    // What each allowed type is called where the panel names it (its filter on the
    // desktop), in the same order; a type without a name is called "EXT (.EXT)".
    void SetFileTypeNames(std::vector<std::u16string> names) { typeNames_ = std::move(names); }
    const std::vector<std::u16string>& FileTypeNames() const { return typeNames_; }
    void SetAllowsOtherFileTypes(bool on) { allowsOther_ = on; }
    bool AllowsOtherFileTypes() const { return allowsOther_; }

    // The folder shown (a path; empty lets the panel choose) and the name field.
    void SetDirectory(std::string path) { directory_ = std::move(path); }
    const std::string& Directory() const { return directory_; }
    void SetNameFieldStringValue(std::u16string name) { name_ = std::move(name); }
    const std::u16string& NameFieldStringValue() const { return name_; }
    // The selection in the name field: from the start, this many characters.
    void SelectNameFieldPrefix(std::size_t length) { selection_ = length; }
    std::size_t NameFieldSelection() const { return selection_; }
    // The chosen file: the folder and the name joined.
    std::string Path() const;

    // The names of the files that choosing a name writes in the chosen folder, that name
    // among them (a scene and its textures, say). Unset, the name chosen is the only one.
    using WrittenNames = std::function<std::vector<std::string>(const std::string& name)>;
    void SetWrittenNames(WrittenNames names) { written_ = std::move(names); }

    // Runs until the user chooses or cancels; no existing file that the choice writes is
    // replaced unless the user agreed (an alert with Replace and Cancel that names each
    // of them). A queued call runs once the panel runs, before the first answer.
    int RunModal();
    void PerformWhenRunning(std::function<void(SavePanel&)> call) { pending_.push_back(std::move(call)); }

    // The folder a panel shows when it is given none.
    static std::string DefaultDirectory();
    // The innermost panel whose RunModal is running, or null.
    static SavePanel* Running();
    // Its peer while it waits for the back end's answer, or null.
    SavePanelPeer* Peer() const { return peer_.get(); }
    // Runs the main loop in the modal-panel mode until done answers true; the user's
    // clicks in the application's windows are dropped meanwhile, as behind a modal panel,
    // and the keys typed into them, or ahead into a window gone since, go to typedAhead
    // (the panel asking; dropped without it). The events after the one that made done
    // true are left for what comes next.
    static void RunUntil(const std::function<bool()>& done,
                         const std::function<void(const Event&)>& typedAhead = nullptr);
    // While a panel runs it is the key window: the application's edit commands go to
    // its name field. Answers whether it took the command (false without a panel).
    static bool PerformEditCommand(const std::string& selector);

    // A text typed into the name field as the field takes it: a name, a path from the
    // folder shown, or an absolute path ("~/" starts at the home folder), made the
    // folder and the name it names; a text naming a folder (an existing one, or with a
    // trailing "/") gives that folder and no name.
    struct TypedName {
        std::string folder, name;
    };
    static TypedName ResolveTypedName(const std::string& typed, const std::string& shownFolder);
    // Puts a typed text into the panel's folder and name.
    void TakeTypedName(const std::string& typed);

    // The test's stand-in for the user: fills in the panel and answers.
    using Responder = std::function<int(SavePanel&)>;
    static void SetResponder(Responder responder);
    // Headless answers, in turn: confirm with a path ("FOLDER/NAME", or a name in the
    // folder shown), or cancel.
    struct Answer {
        bool confirm = false;
        std::string path;
    };
    static void QueueAnswer(Answer answer);
    static void ClearAnswers();

private:
    int Ask();
    void EnsureExtension();
    bool ConfirmReplace();

    std::u16string title_, prompt_, message_, name_;
    std::string directory_;
    std::vector<std::string> allowed_;
    std::vector<std::u16string> typeNames_;
    bool allowsOther_ = true, canCreateDirectories_ = false, canSelectHiddenExtension_ = false,
         extensionHidden_ = false;
    std::size_t selection_ = 0;
    std::deque<std::function<void(SavePanel&)>> pending_;
    WrittenNames written_;
    std::unique_ptr<SavePanelPeer> peer_;
    SavePanel* outer_ = nullptr;
};

// The desktop back end's file chooser for a panel (platform/ui/desktop).
std::unique_ptr<SavePanelPeer> MakeDesktopSavePanelPeer(SavePanel& panel);

} // namespace Native
