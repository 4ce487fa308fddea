/*
 * Parses a text script into steps and plays them from a repeating timer as if a user gave the
 * input. Tick holds a step back until earlier input has been handled, then Perform carries it out
 * on the front window or a running panel. Headless, input steps become Event records handed to the
 * application; on the desktop they are played into the display, and what is held down is
 * remembered so that LetGo can release it. Script errors are thrown with their line, while errors
 * during play go through Fail, which stops the timer and keeps the reason.
 */
#include "platform/ui/EventPlayer.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/system/RegularFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/KeyTable.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"

namespace Native {

namespace {

// Handed out by reference so that StartFromEnvironment can fill it; it stays null until a script
// has been read without error.
std::unique_ptr<EventPlayer>& TheCurrent()
{
    static std::unique_ptr<EventPlayer> player;
    return player;
}

// The list is allocated once and not destroyed at exit, because the player held by TheCurrent is
// destroyed then and its destructor still removes itself from here.
std::vector<const EventPlayer*>& Started()
{
    static auto* started = new std::vector<const EventPlayer*>;
    return *started;
}

// X key symbols of the modifier keys: Ctrl is Command, Alt is Option, Super is Control.
struct ModifierKey {
    const char* name;
    unsigned flag;
    unsigned keysym;
    // Goes into the key code of the headless FlagsChanged event; the desktop path plays keysym
    // instead.
    unsigned short virtualKey;
};
constexpr ModifierKey kModifierKeys[] = {
    {"command", kCommandKey, GDK_KEY_Control_L, 55},
    {"shift", kShiftKey, GDK_KEY_Shift_L, 56},
    {"option", kOptionKey, GDK_KEY_Alt_L, 58},
    {"control", kControlKey, GDK_KEY_Super_L, 59},
};

// A word of the script as a message quotes it: bytes outside printable ASCII are shown
// as \xNN, so that a script's bytes never drive the terminal.
std::string Quoted(const std::string& word)
{
    std::string out = "\"";
    for (const char c : word) {
        // The cast keeps bytes above 0x7F from turning negative and printing as more than two
        // digits. With two digits the text fits hex exactly: byte 0x1B becomes a backslash, x, 1,
        // b and the terminating null.
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
        }
    }
    return out + "\"";
}

double ParseNumber(std::istringstream& in, const std::string& what)
{
    double v = 0;
    if (!(in >> v))
        throw std::invalid_argument("expected " + what);
    return v;
}

// One printable character stands for itself, so "/" needs no key name; longer words such as
// "Return" go through GDK's table. A space has to be named, since the script is split into words
// at blanks.
unsigned ParseKey(const std::string& name)
{
    if (name.size() == 1 && static_cast<unsigned char>(name[0]) > 32 && static_cast<unsigned char>(name[0]) < 127)
        return gdk_unicode_to_keyval(static_cast<unsigned char>(name[0]));
    const unsigned keysym = gdk_keyval_from_name(name.c_str());
    if (keysym == GDK_KEY_VoidSymbol || keysym == 0)
        throw std::invalid_argument("unknown key " + Quoted(name));
    return keysym;
}

// The files of the host's run as ORTHELION_RUN_FILES lists them, one a line: what the
// file is, a tab, its path, each with backslash, tab and line feed escaped.
std::vector<std::pair<std::string, std::string>> RunFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    const char* listed = std::getenv("ORTHELION_RUN_FILES");
    if (!listed)
        return files;
    // Field 0 collects what the file is and field 1 its path. An entry is added only when its line
    // feed is read and its path is not empty.
    std::string fields[2];
    int field = 0;
    for (const char* p = listed; *p; ++p) {
        if (*p == '\\' && p[1]) {
            ++p;
            // After a backslash, t gives a tab and n a line feed, and any other character stands
            // for itself, so two backslashes give one.
            fields[field] += *p == 't' ? '\t' : *p == 'n' ? '\n' : *p;
        } else if (*p == '\t' && field == 0) {
            field = 1;
        } else if (*p == '\n') {
            if (field == 1 && !fields[1].empty())
                files.emplace_back(fields[0], fields[1]);
            fields[0].clear();
            fields[1].clear();
            field = 0;
        } else {
            fields[field] += *p;
        }
    }
    return files;
}

// Where a file that is written by a rename to path lies: the real path of its folder,
// and its name; a link at path is the link itself, which the rename replaces.
std::filesystem::path Place(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    const std::filesystem::path name = full.filename();
    // A path that ends in a slash, "." or ".." has no name of its own to keep, so it is resolved
    // as a whole.
    if (error || name.empty() || name == "." || name == "..")
        return std::filesystem::weakly_canonical(full, error);
    std::filesystem::path folder = std::filesystem::weakly_canonical(full.parent_path(), error);
    // If /tmp/link leads to /data, /tmp/link/a.png becomes /data/a.png even when a.png is itself a
    // link. A folder that cannot be resolved is only normalised as text, so that there is still a
    // path to compare.
    return (error ? full.parent_path().lexically_normal() : folder) / name;
}

// A screenshot is written over no file of the run, nor over the file a link among them
// leads to (an input is read through its link).
void CheckScreenshots(const std::vector<PlayStep>& steps)
{
    // Without a list from the host there is nothing to compare with, and every screenshot path is
    // accepted.
    const std::vector<std::pair<std::string, std::string>> files = RunFiles();
    if (files.empty())
        return;
    std::vector<std::pair<std::string, std::filesystem::path>> places;
    for (const auto& [what, path] : files) {
        // A file is entered under its own place and, if that can be resolved, under its target.
        // For an ordinary file both are the same path, and the duplicate does no harm.
        places.emplace_back(what, Place(path));
        std::error_code error;
        const std::filesystem::path target =
            std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
        if (!error)
            places.emplace_back(what, target);
    }
    for (const PlayStep& step : steps) {
        if (step.kind != PlayStep::Kind::Screenshot)
            continue;
        const std::filesystem::path shot = Place(step.path);
        for (const auto& [what, place] : places)
            if (shot == place)
                throw std::invalid_argument("event script line " + std::to_string(step.line) + ": screenshot "
                                            + Quoted(step.path) + " would replace " + what
                                            + ": a screenshot goes to a file the run neither reads nor writes");
    }
}

} // namespace

// Builds the whole list or throws at the first bad line, so a script with an error yields no steps
// at all. Blank and comment lines give no step but are counted, which keeps the numbers in
// messages equal to those an editor shows.
std::vector<PlayStep> ParseEventScript(const std::string& text)
{
    std::vector<PlayStep> steps;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A "#" starts a comment anywhere in the line, even within a word, so a path in a script
        // cannot contain one.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        PlayStep step;
        step.line = number;
        try {
            using K = PlayStep::Kind;
            // The mark puts this step into the same tick as the one before, hence the need for a
            // predecessor. Reading on into word leaves the step's real name there for the tests
            // below.
            if (word == "now") {
                if (steps.empty())
                    throw std::invalid_argument("\"now\" follows no step");
                step.now = true;
                if (!(in >> word) || word == "now")
                    throw std::invalid_argument("expected a step after \"now\"");
            }
            if (word == "window") {
                step.kind = K::Window;
            } else if (word == "keyboard") {
                step.kind = K::Keyboard;
            } else if (word == "move" || word == "drag" || word == "down" || word == "up" || word == "click") {
                step.kind = word == "move" ? K::Move
                    : word == "drag"       ? K::Drag
                    : word == "down"       ? K::Down
                    : word == "up"         ? K::Up
                                           : K::Click;
                step.x = ParseNumber(in, "X");
                step.y = ParseNumber(in, "Y");
                std::string button;
                // A third word is accepted only after down, up and click, and it can only be
                // "right"; without it the left button is meant.
                if (in >> button) {
                    if (button != "right" || step.kind == K::Move || step.kind == K::Drag)
                        throw std::invalid_argument("unexpected " + Quoted(button));
                    step.right = true;
                }
            } else if (word == "key" || word == "keydown" || word == "keyup") {
                step.kind = word == "key" ? K::Key : word == "keydown" ? K::KeyDown : K::KeyUp;
                std::string name;
                if (!(in >> name))
                    throw std::invalid_argument("expected a key");
                step.keysym = ParseKey(name);
            } else if (word == "mods") {
                // The words give the complete set to be held from here on, not an addition: "mods
                // shift" after "mods command" lets Command go, and "mods" alone lets all of them
                // go.
                step.kind = K::Modifiers;
                std::string name;
                while (in >> name) {
                    bool known = false;
                    for (const ModifierKey& m : kModifierKeys)
                        if (name == m.name) {
                            step.modifiers |= m.flag;
                            known = true;
                        }
                    if (!known)
                        throw std::invalid_argument("unknown modifier " + Quoted(name));
                }
            } else if (word == "wheel") {
                step.kind = K::Wheel;
                std::string direction;
                if (!(in >> direction))
                    throw std::invalid_argument("expected up, down, left or right");
                int count = 1;
                if (std::string number; in >> number) {
                    // std::stoi would take "3x" as 3, so the characters used are compared with the
                    // word's length. A failed conversion sets used to 0, which no word that was
                    // read can match.
                    std::size_t used = 0;
                    try {
                        count = std::stoi(number, &used);
                    } catch (const std::exception&) {
                        used = 0;
                    }
                    if (used != number.size() || count < 1 || count > 100)
                        throw std::invalid_argument("a wheel count from 1 to 100");
                }
                // Up and left are stored as negative counts, so "wheel up 3" gives wheelY -3. One
                // axis at most is set, and Wheel relies on that when it adds the two.
                if (direction == "up")
                    step.wheelY = -count;
                else if (direction == "down")
                    step.wheelY = count;
                else if (direction == "left")
                    step.wheelX = -count;
                else if (direction == "right")
                    step.wheelX = count;
                else
                    throw std::invalid_argument("unknown wheel direction " + Quoted(direction));
            } else if (word == "wait") {
                step.kind = K::Wait;
                step.seconds = ParseNumber(in, "seconds");
                // The negated comparison refuses a NaN as well, which a plain test for less than
                // zero would let through.
                if (!(step.seconds >= 0) || step.seconds > 3600)
                    throw std::invalid_argument("a wait from 0 to 3600 seconds");
            } else if (word == "save-panel") {
                step.kind = K::SavePanel;
                std::string answer;
                in >> answer;
                // For these two words the step changes its kind, and confirm then means destroy
                // rather than save.
                if (answer == "close" || answer == "destroy") {
                    step.kind = K::CloseSavePanel;
                    step.confirm = answer == "destroy";
                } else if (answer == "save") {
                    step.confirm = true;
                    // The path is the rest of the line, so it may contain spaces. Trailing blanks
                    // and the carriage return of a CRLF script are cut off, as they would
                    // otherwise end up in the file name.
                    std::getline(in >> std::ws, step.path);
                    while (!step.path.empty()
                           && (step.path.back() == ' ' || step.path.back() == '\t' || step.path.back() == '\r'))
                        step.path.pop_back();
                    if (step.path.empty())
                        throw std::invalid_argument("expected a path");
                } else if (answer != "cancel") {
                    throw std::invalid_argument("expected save PATH, cancel, close or destroy");
                }
            } else if (word == "color-panel") {
                step.kind = K::ColorPanel;
                std::string answer;
                in >> answer;
                if (answer == "choose") {
                    step.confirm = true;
                    for (unsigned char& channel : step.rgb) {
                        const double v = ParseNumber(in, "red, green and blue from 0 to 255");
                        // The value is checked before it is narrowed to a byte: 255 passes, while
                        // 256, -1 and 127.5 are refused instead of being wrapped or cut.
                        if (!(v >= 0 && v <= 255) || v != std::floor(v))
                            throw std::invalid_argument("red, green and blue from 0 to 255");
                        channel = static_cast<unsigned char>(v);
                    }
                } else if (answer != "cancel") {
                    throw std::invalid_argument("expected choose R G B or cancel");
                }
            } else if (word == "close") {
                step.kind = K::Close;
            } else if (word == "screenshot") {
                step.kind = K::Screenshot;
                if (!(in >> step.path))
                    throw std::invalid_argument("expected a path");
            } else {
                throw std::invalid_argument("unknown step " + Quoted(word));
            }
            // Each kind of step has read its own words by now, so anything left over is an error
            // and not silently ignored.
            std::string extra;
            if (in >> extra)
                throw std::invalid_argument("unexpected " + Quoted(extra));
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("event script line " + std::to_string(number) + ": " + e.what());
        }
        steps.push_back(step);
    }
    return steps;
}

// Each failure leaves as std::invalid_argument with the path in its message, which is the one type
// StartFromEnvironment catches.
std::vector<PlayStep> ReadEventScript(const std::string& path)
{
    // Read whole only from a regular file of a bounded size, without blocking on a FIFO.
    constexpr std::size_t kMaxScript = 1 << 20;
    const RegularFileContents read = ReadRegularFile(path, kMaxScript);
    if (read.status != RegularFileContents::kRead) {
        std::string why = "cannot be read: " + std::string(std::strerror(read.error));
        if (read.status == RegularFileContents::kNotRegular)
            why = "not a regular file";
        else if (read.status == RegularFileContents::kTooLarge)
            why = "larger than the 1 MiB a script may have";
        throw std::invalid_argument("event script " + path + ": " + why);
    }
    try {
        std::vector<PlayStep> steps = ParseEventScript(std::string(read.bytes.begin(), read.bytes.end()));
        // The screenshot paths are checked before any step is played, so that a forbidden one
        // refuses the whole script rather than stopping it halfway.
        CheckScreenshots(steps);
        return steps;
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(path + ": " + e.what());
    }
}

EventPlayer::EventPlayer(std::vector<PlayStep> steps) : steps_(std::move(steps)) {}

// The timer's callback holds this object's address, so the timer is stopped first. Leaving the
// list keeps AnyPlaying from asking a destroyed player.
EventPlayer::~EventPlayer()
{
    if (timer_)
        timer_->Invalidate();
    std::erase(Started(), this);
    LetGo();
}

void EventPlayer::LetGo()
{
    // The display keeps what the script pressed down until it is let go, for whatever
    // comes next (the user's typing, the next run): a run that ended under a held key or
    // button, as a dialog cancelled or closed meanwhile, lets them go.
    Application* app = Application::Existing();
    // Headless, the script's input never reached a display, so there is nothing to release there.
    if (!app || app->IsHeadless())
        return;
    // Buttons 1 and 3 are the display's left and right. Modifiers are released last, so the other
    // keys go up while the modifiers are still held.
    if (leftDown_)
        PlayButton(1, false);
    if (rightDown_)
        PlayButton(3, false);
    for (const unsigned keysym : keysDown_)
        PlayKey(keysym, false);
    for (const ModifierKey& m : kModifierKeys)
        if (held_ & m.flag)
            PlayKey(m.keysym, false);
    // With the state cleared a second call sends nothing, so the destructor may follow an earlier
    // LetGo.
    leftDown_ = rightDown_ = false;
    keysDown_.clear();
    held_ = 0;
}

bool EventPlayer::AnyPlaying()
{
    return std::any_of(Started().begin(), Started().end(), [](const EventPlayer* p) { return !p->IsDone(); });
}

void EventPlayer::Start()
{
    // Starting again lists the player once only; the assignment below replaces its timer.
    if (std::find(Started().begin(), Started().end(), this) == Started().end())
        Started().push_back(this);
    timer_ = std::make_unique<Timer>(kStepInterval, true, [this](Timer&) { Tick(); });
    // Scheduled for the common modes, so that a nested loop running in one of them, not just the
    // outermost loop, goes on playing the script.
    timer_->Schedule(kCommonRunLoopModes);
}

EventPlayer* EventPlayer::Current()
{
    return TheCurrent().get();
}

void EventPlayer::StartFromEnvironment()
{
    const char* path = std::getenv("ORTHELION_EVENT_SCRIPT");
    // An unset or empty variable means no script, and a player that already exists is not
    // replaced.
    if (!path || !*path || TheCurrent())
        return;
    // A headless dialog waits for input that only the script gives.
    RunLoop::Main().SetEndlessWaitReason([] {
        return TheCurrent() ? TheCurrent()->WhyNothingMoreHappens()
                            : std::string("The event script could not be played.");
    });
    try {
        // The wait reason is set before this, so that it also covers a script that fails here:
        // TheCurrent is then still null, and the reason says that the script could not be played.
        TheCurrent() = std::make_unique<EventPlayer>(ReadEventScript(path));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return;
    }
    TheCurrent()->Start();
}

// An empty answer means that steps are still to come. Otherwise it gives the failure or, after the
// last step, names the dialog or window that was left open.
std::string EventPlayer::WhyNothingMoreHappens() const
{
    if (!failure_.empty())
        return "The event script stopped at line " + std::to_string(failureLine_) + ": " + failureWhy_ + ".";
    if (!IsDone())
        return {};
    const Window* window = Front();
    if (!window)
        return "The event script ended while nothing was open.";
    const bool dialog = window == Application::Shared().ModalWindow();
    const std::string title = ToUTF8(window->Title());
    return std::string("The event script ended with ") + (dialog ? "the dialog" : "the window")
        + (title.empty() ? "" : " \"" + title + "\"") + " still open.";
}

// Records and prints the reason and stops the timer, but does not throw. Callers may still return
// true afterwards, because Tick checks failure_ before it moves on to the next step.
void EventPlayer::Fail(const PlayStep& step, const std::string& why)
{
    failureLine_ = step.line;
    failureWhy_ = why;
    failure_ = "event script line " + std::to_string(step.line) + ": " + why;
    std::fprintf(stderr, "%s\n", failure_.c_str());
    if (timer_)
        timer_->Invalidate();
}

// A visible modal window is chosen even when another window is in front of it. Otherwise it is the
// frontmost window of the normal level; windows of other levels are passed over. Null when there
// is none.
Window* EventPlayer::Front() const
{
    Application& app = Application::Shared();
    if (Window* modal = app.ModalWindow())
        if (modal->IsVisible())
            return modal;
    for (Window* w : OrderedWindows())
        if (w->Level() == kNormalWindowLevel)
            return w;
    return nullptr;
}

// Tries the step at next_ and moves on only if Perform returns true without a failure; otherwise
// the same step is tried again at a later tick. For the steps A, "now" B, C one tick plays A and
// B, and C has to wait for another.
void EventPlayer::Tick()
{
    if (IsDone()) {
        timer_->Invalidate();
        return;
    }
    // resumeAt_ is set by a wait step and by the pause before a desktop screenshot.
    if (RunLoop::Main().Now() < resumeAt_)
        return;
    // The next step waits until what the last one made has been handled (the display's
    // events of it come in and go out of the queue), as headless, where each step's
    // events are handled before the next: a busy application sees every step alike.
    Application& app = Application::Shared();
    if (app.HasQueuedEvents() || app.GetBackend().InputPending()) {
        // A negative busySince_ means that no such wait is under way. The wait ends after
        // kBusyWait even if input is still pending, so that an application that never falls idle
        // cannot hold up the script for good.
        if (busySince_ < 0)
            busySince_ = RunLoop::Main().Now();
        if (RunLoop::Main().Now() - busySince_ < kBusyWait)
            return;
    }
    busySince_ = -1;
    // The steps after it marked "now" follow it at once, each once the one before is played.
    while (!IsDone() && Perform(steps_[next_]) && failure_.empty())
        if (++next_ >= steps_.size() || !steps_[next_].now)
            break;
    if (IsDone() && timer_)
        timer_->Invalidate();
}

// True means that the step is done; false leaves it for another try at the next tick, unless Fail
// was called. The steps that wait for something or answer a panel are handled before the window is
// required, since they may run while no window is there.
bool EventPlayer::Perform(const PlayStep& step)
{
    using K = PlayStep::Kind;
    const double now = RunLoop::Main().Now();
    Window* window = Front();
    if (step.kind == K::Window)
        return Came(window && window->IsVisible(), windowSince_, step, "no window came");
    if (step.kind == K::Keyboard) {
        const SavePanel* panel = SavePanel::Running();
        // While a save panel is asking, its peer tells whether the keyboard is there; otherwise
        // the front window has to be visible and have it.
        const bool keys = panel && panel->Peer() && panel->Peer()->IsAsking()
            ? panel->Peer()->HasKeyboard()
            : window && window->IsVisible() && Application::Shared().GetBackend().HasKeyboard(*window);
        return Came(keys, keyboardSince_, step, "the keyboard did not come");
    }
    if (step.kind == K::Wait) {
        // The step counts as played at once; the delay comes from Tick, which returns early until
        // this time.
        resumeAt_ = now + step.seconds;
        return true;
    }
    if (step.kind == K::SavePanel)
        return AnswerSavePanel(step);
    if (step.kind == K::CloseSavePanel)
        return CloseSavePanel(step);
    if (step.kind == K::ColorPanel)
        return AnswerColorPanel(step);
    if (!window) {
        Fail(step, "no window to play into");
        return false;
    }
    switch (step.kind) {
    case K::Move:
    case K::Drag:
    case K::Down:
    case K::Up:
    case K::Click:
        Pointer(step, *window);
        return true;
    case K::Key:
        // Press and release are played in the same tick; a key that should stay down across steps
        // needs keydown and keyup.
        KeyStroke(step.keysym, true, *window);
        KeyStroke(step.keysym, false, *window);
        return true;
    case K::KeyDown:
    case K::KeyUp:
        KeyStroke(step.keysym, step.kind == K::KeyDown, *window);
        return true;
    case K::Modifiers:
        HoldModifiers(step.modifiers, *window);
        return true;
    case K::Wheel:
        Wheel(step, *window);
        return true;
    case K::Screenshot:
        return Screenshot(step, *window);
    case K::Close:
        // On the desktop the request comes back through the display, as the window
        // manager's does.
        if (Application::Shared().IsHeadless())
            window->HandleCloseRequest();
        else if (!PlayCloseRequest(*window))
            Fail(step, "the window manager's close request could not be sent");
        return true;
    default:
        return true;
    }
}

void EventPlayer::Pointer(const PlayStep& step, Window& window)
{
    using K = PlayStep::Kind;
    Application& app = Application::Shared();
    // A script counts y down from the window's top, an event up from the bottom: in a frame 300
    // high, y 20 becomes 280.
    const Point at{step.x, window.Frame().size.height - step.y};
    const bool desktop = !app.IsHeadless();
    const auto send = [&](EventType type, int button) {
        // On the desktop the display makes the events from the played input, so a record sent here
        // as well would arrive twice.
        if (desktop)
            return;
        Event e;
        e.type = type;
        e.windowNumber = window.Number();
        e.location = at;
        e.modifiers = held_;
        e.timestamp = RunLoop::Main().Now();
        e.buttonNumber = button;
        // Presses, releases and drags carry the count of the press they belong to; plain moves
        // carry 0.
        e.clickCount = IsMouseType(type) && type != EventType::MouseMoved ? clickCount_ : 0;
        e.pressure = type == EventType::MouseMoved || IsButtonUpType(type) ? 0.0f : 1.0f;
        app.ReceiveEvent(e);
    };
    // A hand brings the pointer to a place before pressing there: the move comes first,
    // as the display gives it.
    const auto reach = [&]() {
        // Until the first pointer step pointerKnown_ is unset, so the first press gets a move even
        // if its place equals the initial values. With a button held the move is sent as a drag,
        // the left button taking precedence.
        if (pointerKnown_ && pointerX_ == at.x && pointerY_ == at.y)
            return;
        if (!desktop)
            send(leftDown_        ? EventType::LeftMouseDragged
                     : rightDown_ ? EventType::RightMouseDragged
                                  : EventType::MouseMoved,
                 leftDown_        ? 0
                     : rightDown_ ? 1
                                  : 0);
    };
    const auto press = [&](bool right) {
        reach();
        const double now = RunLoop::Main().Now();
        // Each press is compared with the one just before it, not with the first of the series:
        // presses on one spot at 0, 0.4 and 0.8 seconds count 1, 2, 3, while one at 1.4 starts
        // again at 1.
        const bool again =
            now - lastPressTime_ <= 0.5 && std::abs(at.x - lastPressX_) <= 4 && std::abs(at.y - lastPressY_) <= 4;
        clickCount_ = again ? clickCount_ + 1 : 1;
        lastPressTime_ = now;
        lastPressX_ = at.x;
        lastPressY_ = at.y;
        if (desktop) {
            PlayPointer(window, at);
            PlayButton(right ? 3 : 1, true);
        } else {
            send(right ? EventType::RightMouseDown : EventType::LeftMouseDown, right ? 1 : 0);
        }
        (right ? rightDown_ : leftDown_) = true;
    };
    const auto release = [&](bool right) {
        reach();
        if (desktop) {
            PlayPointer(window, at);
            PlayButton(right ? 3 : 1, false);
        } else {
            send(right ? EventType::RightMouseUp : EventType::LeftMouseUp, right ? 1 : 0);
        }
        (right ? rightDown_ : leftDown_) = false;
    };
    const auto moved = [&]() {
        pointerKnown_ = true;
        pointerX_ = at.x;
        pointerY_ = at.y;
    };
    switch (step.kind) {
    case K::Move:
    case K::Drag:
        if (desktop) {
            // A drag with no left button down presses it first, where the pointer stands, and only
            // then moves. The button stays down until an up step or LetGo.
            if (step.kind == K::Drag && !leftDown_)
                PlayButton(1, true), leftDown_ = true;
            PlayPointer(window, at);
        } else {
            const bool dragging = leftDown_ || step.kind == K::Drag;
            if (step.kind == K::Drag && !leftDown_) {
                send(EventType::LeftMouseDown, 0);
                leftDown_ = true;
            }
            send(dragging         ? EventType::LeftMouseDragged
                     : rightDown_ ? EventType::RightMouseDragged
                                  : EventType::MouseMoved,
                 dragging         ? 0
                     : rightDown_ ? 1
                                  : 0);
        }
        break;
    case K::Down:
        press(step.right);
        break;
    case K::Up:
        release(step.right);
        break;
    case K::Click:
        press(step.right);
        // The place is recorded between press and release, so that the release finds the pointer
        // already there and puts no drag into the click.
        moved();
        release(step.right);
        break;
    default:
        break;
    }
    moved();
}

void EventPlayer::KeyStroke(unsigned keysym, bool press, Window& window)
{
    Application& app = Application::Shared();
    if (!app.IsHeadless()) {
        // A key with Shift in its symbol (an upper-case letter) is typed with Shift.
        const bool shifted = gdk_keyval_is_upper(keysym) && !gdk_keyval_is_lower(keysym) && !(held_ & kShiftKey);
        if (shifted && press)
            PlayKey(GDK_KEY_Shift_L, true);
        // Shift encloses the key: for "A" it goes down before the key's press and up after the
        // key's release.
        PlayKey(keysym, press);
        if (shifted && !press)
            PlayKey(GDK_KEY_Shift_L, false);
        // Each symbol is erased before it is added, so a key pressed twice is listed, and later
        // released, once. The 0 takes Shift's place when it was not needed and is skipped.
        for (const unsigned k : {keysym, shifted ? unsigned(GDK_KEY_Shift_L) : 0u})
            if (k) {
                std::erase(keysDown_, k);
                if (press)
                    keysDown_.push_back(k);
            }
        return;
    }
    const unsigned vk = VirtualKeyForKeyval(keysym);
    // A symbol without a virtual key sends nothing headless, and the step still counts as played.
    if (vk == kNoVirtualKey)
        return;
    Event e;
    e.type = press ? EventType::KeyDown : EventType::KeyUp;
    e.windowNumber = window.Number();
    e.keyCode = static_cast<unsigned short>(vk);
    e.modifiers = held_;
    if (gdk_keyval_is_upper(keysym) && !gdk_keyval_is_lower(keysym))
        e.modifiers |= kShiftKey;
    if (IsKeypadOrArrowKey(vk))
        e.modifiers |= kNumericPadKey;
    e.timestamp = RunLoop::Main().Now();
    // Pressing a key that the application already has down makes a repeat, so two keydown steps in
    // a row act like a held key.
    e.isRepeat = press && app.IsKeyDown(vk);
    if (const char16_t plain = CharacterForKey(vk, keysym)) {
        e.charactersIgnoringModifiers.assign(1, plain);
        char16_t c = plain;
        // Control turns letters and "[" into control characters: "c" (0x63) becomes 3 and "["
        // (0x5B) becomes 27. The plain character stays in charactersIgnoringModifiers.
        if ((e.modifiers & kControlKey) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '['))
            c = char16_t(c & 0x1F);
        e.characters.assign(1, c);
    }
    e.location = window.ConvertScreenToBase(app.MouseLocation());
    app.ReceiveEvent(e);
}

// Compares the wanted set with what is held and plays only the differences, one key at a time.
// Going from Command to Command and Shift presses Shift alone.
void EventPlayer::HoldModifiers(unsigned modifiers, Window& window)
{
    Application& app = Application::Shared();
    for (const ModifierKey& m : kModifierKeys) {
        const bool down = (modifiers & m.flag) != 0;
        if (down == ((held_ & m.flag) != 0))
            continue;
        // Updated before the event is made, so that the event carries the modifiers as they are
        // after this key's change.
        held_ = down ? held_ | m.flag : held_ & ~m.flag;
        if (!app.IsHeadless()) {
            PlayKey(m.keysym, down);
            continue;
        }
        Event e;
        e.type = EventType::FlagsChanged;
        e.windowNumber = window.Number();
        e.keyCode = m.virtualKey;
        e.modifiers = held_;
        e.timestamp = RunLoop::Main().Now();
        e.location = window.ConvertScreenToBase(app.MouseLocation());
        app.ReceiveEvent(e);
    }
}

void EventPlayer::Wheel(const PlayStep& step, Window& window)
{
    Application& app = Application::Shared();
    // Only one of the two is ever non-zero, so the sum is the number of notches.
    const int count = std::abs(step.wheelX) + std::abs(step.wheelY);
    if (!app.IsHeadless()) {
        // The display's wheel is four buttons: up, down, left, right.
        const unsigned button = step.wheelY < 0 ? 4 : step.wheelY > 0 ? 5 : step.wheelX < 0 ? 6 : 7;
        // A notch on the display is one press and release of the wheel's button, so "wheel down 3"
        // plays button 5 three times.
        for (int i = 0; i < count; ++i) {
            PlayButton(button, true);
            PlayButton(button, false);
        }
        return;
    }
    // One notch a record, as the display gives them; up and left are positive.
    for (int i = 0; i < count; ++i) {
        Event e;
        e.type = EventType::ScrollWheel;
        e.windowNumber = window.Number();
        // Uses the place the script last gave the pointer, or the application's mouse location if
        // no pointer step came before.
        e.location = pointerKnown_ ? Point{pointerX_, pointerY_} : window.ConvertScreenToBase(app.MouseLocation());
        e.modifiers = held_;
        e.timestamp = RunLoop::Main().Now();
        e.deltaX = step.wheelX < 0 ? 1 : step.wheelX > 0 ? -1 : 0;
        e.deltaY = step.wheelY < 0 ? 1 : step.wheelY > 0 ? -1 : 0;
        app.ReceiveEvent(e);
    }
}

// Lets a step wait for something across ticks. The first miss notes the time in since, and later
// ones fail the step once kWindowTimeout has passed; success resets since to -1, so that the next
// wait gets the full time again. It returns false after a failure too.
bool EventPlayer::Came(bool here, double& since, const PlayStep& step, const char* missing)
{
    if (here) {
        since = -1;
        return true;
    }
    const double now = RunLoop::Main().Now();
    if (since < 0)
        since = now;
    else if (now - since > kWindowTimeout)
        Fail(step, missing);
    return false;
}

bool EventPlayer::AnswerSavePanel(const PlayStep& step)
{
    SavePanel* panel = SavePanel::Running();
    if (!Came(panel && panel->Peer() && panel->Peer()->IsAsking(), panelSince_, step, "no save panel came"))
        return false;
    // The peer answers with an empty text when it took the answer, and otherwise with the reason,
    // which ends the script.
    if (const std::string refused = panel->Peer()->Answer(step.confirm, step.path); !refused.empty())
        Fail(step, "save panel: " + refused);
    return true;
}

bool EventPlayer::CloseSavePanel(const PlayStep& step)
{
    SavePanel* panel = SavePanel::Running();
    // Unlike an answer, closing does not need the panel to be asking, so it also works while the
    // question before a replacement is in front.
    if (!Came(panel && panel->Peer(), panelSince_, step, "no save panel came"))
        return false;
    if (!panel->Peer()->CloseWindow(step.confirm))
        Fail(step, std::string("the save panel's window could not be ") + (step.confirm ? "destroyed" : "closed"));
    return true;
}

bool EventPlayer::AnswerColorPanel(const PlayStep& step)
{
    ColorPanel* panel = ColorPanel::Running();
    if (!Came(panel && panel->Peer() && panel->Peer()->IsAsking(), panelSince_, step, "no colour panel came"))
        return false;
    // Nothing comes back from this answer to check, so the step is done as soon as it is given.
    panel->Peer()->Answer(step.confirm, PanelColor{step.rgb[0], step.rgb[1], step.rgb[2]});
    return true;
}

bool EventPlayer::Screenshot(const PlayStep& step, Window& window)
{
    Application& app = Application::Shared();
    // Drawing still outstanding is done first, so that the picture shows the windows after the
    // steps played so far.
    for (Window* w : OrderedWindows())
        w->DisplayIfNeeded();
    Picture picture;
    if (app.IsHeadless()) {
        // As the display shows it, with the popups and tips in front of it.
        picture = ShownPicture(window);
    } else {
        // The display shows the window's last drawing a moment after it was handed over.
        if (!captureArmed_) {
            // The first try only arms the capture and returns false. Tick repeats the step after
            // 0.3 seconds, and that try takes the picture and disarms, so the next screenshot
            // waits again.
            captureArmed_ = true;
            resumeAt_ = RunLoop::Main().Now() + 0.3;
            return false;
        }
        captureArmed_ = false;
        Rect frame = window.Frame();
        // The chooser, while it waits for an answer; not while its question before a
        // replacement stands in front of it.
        if (const SavePanel* panel = SavePanel::Running(); panel && panel->Peer() && panel->Peer()->IsAsking())
            panel->Peer()->Frame(frame);
        // The colour panel is asked last, so a frame it gives takes the place of the save panel's
        // and the window's.
        if (const ColorPanel* panel = ColorPanel::Running(); panel && panel->Peer())
            panel->Peer()->Frame(frame);
        picture = CaptureScreen(frame);
    }
    if (!WritePNG(step.path, picture))
        Fail(step, "cannot write " + Quoted(step.path));
    return true;
}

} // namespace Native
