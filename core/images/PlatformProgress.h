#pragma once
// A nested progress scope. A root scope drives the dialog's progress bar; a
// child maps its own 0..1 onto the next stretch of its parent, so children
// made one after another take consecutive stretches. Scopes live on the stack
// of the operation that reports; a child ends before its parent.

#include <cstdint>

namespace Tavolin {

class PlatformProgress {
public:
    // What a root scope reports to: the shell's progress bar and dialog. Tests
    // install a recorder.
    class Display {
    public:
        virtual ~Display();
        // Milliseconds of some steady clock.
        virtual std::uint32_t Now() = 0;
        // Shows value on the bar; false when there is no bar (no dialog runs).
        virtual bool ShowProgress(double value) = 0;
        virtual void DimOKCancel(bool dim) = 0;
    };

    // The display every root scope reports to; null (the default) reports nowhere.
    static void SetDisplay(Display* display);

    // A root scope at 0.
    PlatformProgress();
    // A child covering span of the parent's range from the parent's current value.
    PlatformProgress(PlatformProgress* parent, double span);
    // Completes the scope (progress 1); a root that dimmed OK and Cancel restores them.
    ~PlatformProgress();

    PlatformProgress(PlatformProgress const&) = delete;
    PlatformProgress& operator=(PlatformProgress const&) = delete;

    // fraction in 0..1. At the root the bar is updated only when the whole
    // percent changes; the first such update more than a second after the root
    // began dims OK and Cancel until the root ends.
    void SetProgress(double fraction);
    double GetProgress() const { return value_; }

private:
    double scale_;
    double value_ = 0;
    double offset_;
    PlatformProgress* parent_;
    std::uint32_t start_;
    bool dimmed_ = false; // this root dimmed OK and Cancel
};

} // namespace Tavolin
