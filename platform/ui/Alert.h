#pragma once
// The platform's alert: a message, informative text, up to three buttons (default,
// alternate, other), a style and a window title, run modally; and the system beep.
// Headless, a test stands in for the user; the desktop shows a plain window.
#include <functional>
#include <string>
#include <vector>

namespace Native {

enum AlertStyle : int { kWarningAlertStyle = 0, kInformationalAlertStyle = 1, kCriticalAlertStyle = 2 };

// Answers of RunModal: the first button added, the second, the third.
enum : int { kAlertFirstButtonReturn = 1000, kAlertSecondButtonReturn = 1001, kAlertThirdButtonReturn = 1002 };

class Alert {
public:
    Alert() = default;
    const std::u16string& MessageText() const { return message_; }
    void SetMessageText(std::u16string text) { message_ = std::move(text); }
    const std::u16string& InformativeText() const { return informative_; }
    void SetInformativeText(std::u16string text) { informative_ = std::move(text); }
    const std::u16string& WindowTitle() const { return title_; }
    void SetWindowTitle(std::u16string title) { title_ = std::move(title); }
    AlertStyle Style() const { return style_; }
    void SetAlertStyle(AlertStyle style) { style_ = style; }
    // Buttons from right to left: the first is the default.
    void AddButtonWithTitle(std::u16string title) { buttons_.push_back(std::move(title)); }
    const std::vector<std::u16string>& Buttons() const { return buttons_; }

    // Shows the alert modally and answers the button pressed (kAlertFirstButtonReturn
    // and on). Return presses the default button, Escape a button titled "Cancel", else
    // the last one. The window that had the keyboard has it again afterwards.
    int RunModal();

    // The test's stand-in for the user: answers the button for the alert. Set, it
    // replaces the window on both back ends; headless without one the default answers,
    // and the alert is kept in the record below and printed on standard error, its
    // carriage returns breaking the lines as they do in its window.
    using Responder = std::function<int(const Alert&)>;
    static void SetResponder(Responder responder);

    // The alerts the headless back end answered by itself, oldest first.
    static const std::vector<Alert>& Answered();
    static void ForgetAnswered();

private:
    int RunWindow();

    std::u16string message_, informative_, title_;
    AlertStyle style_ = kWarningAlertStyle;
    std::vector<std::u16string> buttons_;
};

// Sounds the system beep; every beep is counted.
void Beep();
unsigned long BeepCount();

} // namespace Native
