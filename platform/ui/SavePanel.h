#pragma once
// The platform's modal save panel: title, prompt, message, a folder to start in, a
// proposed name (with the part before its extension selected), the extensions it
// allows, and a confirmation before an existing file is replaced. It answers 1 when
// the user chose a file (Directory and NameFieldStringValue then say which) and 0
// on cancel. Headless, the answers come from a test's responder, then the queued
// answers, then the "save-panel" lines of the event script
// (ORTHELION_EVENT_SCRIPT): "save-panel save PATH" or "save-panel cancel"; none
// left means cancel. The desktop shows a plain window with the name field.
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Native {

enum : int { kSavePanelCancel = 0, kSavePanelOK = 1 };

class SavePanel {
public:
    SavePanel() = default;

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

    // Runs until the user chooses or cancels; an existing file is replaced only after
    // the user agreed (an alert with Replace and Cancel). A queued call runs once the
    // panel runs, before the first answer.
    int RunModal();
    void PerformWhenRunning(std::function<void(SavePanel&)> call) { pending_.push_back(std::move(call)); }

    // The test's stand-in for the user: fills in the panel and answers.
    using Responder = std::function<int(SavePanel&)>;
    static void SetResponder(Responder responder);
    // Headless answers, in turn: confirm with a path ("FOLDER/NAME"), or cancel.
    struct Answer {
        bool confirm = false;
        std::string path;
    };
    static void QueueAnswer(Answer answer);
    static void ClearAnswers();

private:
    int Ask();
    int RunWindow();
    bool ConfirmReplace();

    std::u16string title_, prompt_, message_, name_;
    std::string directory_;
    std::vector<std::string> allowed_;
    bool allowsOther_ = true, canCreateDirectories_ = false, canSelectHiddenExtension_ = false,
         extensionHidden_ = false;
    std::size_t selection_ = 0;
    std::deque<std::function<void(SavePanel&)>> pending_;
};

} // namespace Native
