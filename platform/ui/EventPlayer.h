#pragma once
// Plays a script of user input into the front window, the same script on both back
// ends: headless, the events go to the application as the back end's would; on the
// desktop, the display's input test extension delivers them, so they come back
// through the display like a user's. Coordinates are the window's content points
// from its top-left corner.
//
// One step a line; "#" starts a comment:
//   window                  wait (up to 30 s on the loop's clock) for a visible window
//   keyboard                wait (up to 30 s) for the window that asks now, a save panel
//                           asking or else the front window, to have the display's
//                           keyboard, as a user waits for it before typing
//   move X Y | drag X Y     the pointer moves, with the left button held for drag
//   down X Y [right] | up X Y [right] | click X Y [right]
//                           (the pointer moves there first when it is elsewhere)
//   key NAME | keydown NAME | keyup NAME      NAME: one character or an X key name
//                                             (Return, KP_Enter, Escape, Tab, BackSpace,
//                                             Delete, Left, Right, Up, Down, space, F1...)
//   mods [command] [option] [shift] [control] the modifier keys held from now on
//                                             ("mods" alone releases them)
//   wheel up|down|left|right [COUNT]          COUNT notches (default 1) of the wheel
//                                             where the pointer is
//   wait SECONDS            idle on the loop's clock
//   close                   the window manager's close request to the front window (its
//                           close button; WM_DELETE_WINDOW on the desktop)
//   screenshot PATH         the front window's pixels as a PNG, with the popups in front of it
//                           over it (the display's, on the desktop, where an open save
//                           panel waiting for its answer is the front window); the file
//                           replaces what is at PATH (a link too, never followed), and
//                           is none of the host's inputs and outputs
//   save-panel save PATH | save-panel cancel
//                           waits (up to 30 s) for a save panel to be open, then answers
//                           it: PATH (the rest of the line) goes into its name field as
//                           typed (a name or a path from the folder shown, or an absolute
//                           path) and the panel confirms; or the panel cancels. A panel
//                           that asks again (a name declined) takes the next such step.
//   save-panel close | save-panel destroy
//                           waits (up to 30 s) for a save panel to run, asking or waiting
//                           behind its question, then sends its window the window
//                           manager's close request, or has the display destroy its window
//                           (on the desktop, the chooser's; headless the panel cancels
//                           when it asks)
//   color-panel choose R G B | color-panel cancel
//                           waits (up to 30 s) for a colour panel to be open, then
//                           answers it: the panel shows the colour (red, green and blue
//                           from 0 to 255) and it is chosen; or the panel cancels.
// Steps run one per interval (0.05 s) of the loop's clock, each once the events of the
// one before have been handled; "now STEP" runs at once after the step before it, in the
// same interval, before its events are handled (keys typed together, a window closed
// right behind a key).
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Timer.h"

namespace Native {

class Window;

struct PlayStep {
    enum class Kind {
        Window,
        Keyboard,
        Move,
        Drag,
        Down,
        Up,
        Click,
        Key,
        KeyDown,
        KeyUp,
        Modifiers,
        Wheel,
        Wait,
        Screenshot,
        SavePanel,
        CloseSavePanel,
        ColorPanel,
        Close
    };
    Kind kind = Kind::Wait;
    double x = 0, y = 0;
    bool right = false;
    unsigned keysym = 0;
    unsigned modifiers = 0; // Event modifier flags, for Modifiers
    double seconds = 0;
    int wheelX = 0, wheelY = 0; // notches for Wheel: x right, y down
    std::string path; // for SavePanel: the typed text; confirm tells save from cancel
    bool confirm = false; // for SavePanel and ColorPanel: the answer is not cancel; for
        // CloseSavePanel: the window is destroyed
    bool now = false; // played at once after the step before
    unsigned char rgb[3] = {0, 0, 0}; // for ColorPanel
    int line = 0;
};

// Throws std::invalid_argument naming the line of the first bad step.
std::vector<PlayStep> ParseEventScript(const std::string& text);
// The steps of the script file at path; throws std::invalid_argument naming the file
// and why it cannot be played (unreadable, not a regular file, too large, a bad step,
// a screenshot that would replace one of the files of the host's run, which the host
// lists in ORTHELION_RUN_FILES).
std::vector<PlayStep> ReadEventScript(const std::string& path);

class EventPlayer {
public:
    static constexpr double kStepInterval = 0.05;
    static constexpr double kWindowTimeout = 30;
    // The longest a step waits for the events before it to be handled.
    static constexpr double kBusyWait = 2;

    explicit EventPlayer(std::vector<PlayStep> steps);
    ~EventPlayer();
    EventPlayer(const EventPlayer&) = delete;
    EventPlayer& operator=(const EventPlayer&) = delete;

    // Begins on the main run loop, in every mode.
    void Start();
    bool IsDone() const { return next_ >= steps_.size() || !failure_.empty(); }
    // Why the script stopped early; empty while it goes well.
    const std::string& Failure() const { return failure_; }
    // What the user is told when, after this script, nothing more can happen (a
    // headless loop with nothing left to wait for): that it ended, or stopped at a step,
    // with the front window still open. Empty while the script still plays.
    std::string WhyNothingMoreHappens() const;

    // The script the environment names (ORTHELION_EVENT_SCRIPT), started once the
    // application exists; a script that cannot be read or parsed is reported on
    // standard error and plays nothing. From then on the main run loop's endless wait
    // says why nothing more happens (WhyNothingMoreHappens, or that the script could
    // not be played).
    static void StartFromEnvironment();
    static EventPlayer* Current();
    // Whether a player that has been started has steps left to play.
    static bool AnyPlaying();

private:
    void Tick();
    bool Perform(const PlayStep& step);
    Window* Front() const;
    void Pointer(const PlayStep& step, Window& window);
    void KeyStroke(unsigned keysym, bool press, Window& window);
    void HoldModifiers(unsigned modifiers, Window& window);
    // Lets go, on the desktop, of the keys and buttons the script still holds down.
    void LetGo();
    void Wheel(const PlayStep& step, Window& window);
    bool Screenshot(const PlayStep& step, Window& window);
    bool AnswerSavePanel(const PlayStep& step);
    bool CloseSavePanel(const PlayStep& step);
    bool AnswerColorPanel(const PlayStep& step);
    // A step waiting for something: true once it is here; the script fails when it has
    // not come within the timeout.
    bool Came(bool here, double& since, const PlayStep& step, const char* missing);
    void Fail(const PlayStep& step, const std::string& why);

    std::vector<PlayStep> steps_;
    std::size_t next_ = 0;
    std::unique_ptr<Timer> timer_;
    double resumeAt_ = 0;
    double windowSince_ = -1;
    double keyboardSince_ = -1;
    double panelSince_ = -1;
    double busySince_ = -1;
    bool captureArmed_ = false;
    unsigned held_ = 0;
    bool leftDown_ = false, rightDown_ = false;
    std::vector<unsigned> keysDown_; // on the desktop, besides the modifiers held
    bool pointerKnown_ = false;
    double pointerX_ = 0, pointerY_ = 0; // where the last pointer step left it
    double lastPressTime_ = -10;
    double lastPressX_ = 0, lastPressY_ = 0;
    int clickCount_ = 0;
    std::string failure_;
    int failureLine_ = 0;
    std::string failureWhy_;
};

} // namespace Native
