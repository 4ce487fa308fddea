// The event player: the script's grammar and its errors, and a script played on the
// headless back end arriving at the front window as the back end's events would,
// with the pointer, buttons, click counts, keys, held modifiers, waits and a
// screenshot of the window.
#include "platform/ui/EventPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"

namespace {

using namespace Native;
using K = PlayStep::Kind;

TEST(EventScript, StepsReadWithTheirArguments)
{
    const std::vector<PlayStep> steps = ParseEventScript("# a comment\n"
                                                         "window\n"
                                                         "\n"
                                                         "move 10 20   # trailing comment\n"
                                                         "click 3.5 4 right\n"
                                                         "drag 7 8\n"
                                                         "key p\n"
                                                         "keydown Return\n"
                                                         "mods command shift\n"
                                                         "mods\n"
                                                         "wait 0.25\n"
                                                         "screenshot /tmp/x.png\n");
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0].kind, K::Window);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].kind, K::Move);
    EXPECT_EQ(steps[1].x, 10);
    EXPECT_EQ(steps[1].y, 20);
    EXPECT_EQ(steps[2].kind, K::Click);
    EXPECT_EQ(steps[2].x, 3.5);
    EXPECT_TRUE(steps[2].right);
    EXPECT_EQ(steps[3].kind, K::Drag);
    EXPECT_EQ(steps[4].kind, K::Key);
    EXPECT_EQ(steps[4].keysym, unsigned('p'));
    EXPECT_EQ(steps[5].kind, K::KeyDown);
    EXPECT_EQ(steps[5].keysym, 0xFF0Du); // the X symbol of Return
    EXPECT_EQ(steps[6].modifiers, unsigned(kCommandKey | kShiftKey));
    EXPECT_EQ(steps[7].modifiers, 0u);
    EXPECT_EQ(steps[8].seconds, 0.25);
    EXPECT_EQ(steps[9].path, "/tmp/x.png");
    EXPECT_EQ(steps[9].line, 12);
}

TEST(EventScript, SavePanelStepsTakeTheRestOfTheLineAsTheTypedPath)
{
    const std::vector<PlayStep> steps =
        ParseEventScript("save-panel save /tmp/my plans/a b.dxf  \nsave-panel cancel\nsave-panel save x.3ds # c\n");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, K::SavePanel);
    EXPECT_TRUE(steps[0].confirm);
    EXPECT_EQ(steps[0].path, "/tmp/my plans/a b.dxf");
    EXPECT_EQ(steps[1].kind, K::SavePanel);
    EXPECT_FALSE(steps[1].confirm);
    EXPECT_EQ(steps[2].path, "x.3ds");
}

TEST(EventScript, NowPlaysAStepWithTheOneBeforeAndThePanelsWindowGoes)
{
    const std::vector<PlayStep> steps =
        ParseEventScript("key Return\nnow key Escape\n  now save-panel destroy\nsave-panel close\nkeyboard\n");
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_FALSE(steps[0].now);
    EXPECT_EQ(steps[1].kind, K::Key);
    EXPECT_TRUE(steps[1].now);
    EXPECT_EQ(steps[1].keysym, 0xFF1Bu); // Escape
    EXPECT_EQ(steps[2].kind, K::CloseSavePanel);
    EXPECT_TRUE(steps[2].now);
    EXPECT_TRUE(steps[2].confirm) << "destroyed";
    EXPECT_EQ(steps[3].kind, K::CloseSavePanel);
    EXPECT_FALSE(steps[3].confirm) << "closed";
    EXPECT_FALSE(steps[3].now);
    EXPECT_EQ(steps[4].kind, K::Keyboard);
}

TEST(EventScript, BadLinesAreNamed)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"jump 1 2", "line 1: unknown step \"jump\""},
        {"window\nmove 1", "line 2: expected Y"},
        {"click a b", "line 1: expected X"},
        {"move 1 2 right", "line 1: unexpected \"right\""},
        {"key", "line 1: expected a key"},
        {"key NoSuchKeyName", "line 1: unknown key \"NoSuchKeyName\""},
        {"mods hyper", "line 1: unknown modifier \"hyper\""},
        {"wait -1", "line 1: a wait from 0 to 3600 seconds"},
        {"wait 1 2", "line 1: unexpected \"2\""},
        {"screenshot", "line 1: expected a path"},
        {"wheel", "line 1: expected up, down, left or right"},
        {"wheel sideways", "line 1: unknown wheel direction \"sideways\""},
        {"wheel up 0", "line 1: a wheel count from 1 to 100"},
        {"wheel up 2x", "line 1: a wheel count from 1 to 100"},
        {"wheel up 2 3", "line 1: unexpected \"3\""},
        {"save-panel", "line 1: expected save PATH, cancel, close or destroy"},
        {"save-panel keep", "line 1: expected save PATH, cancel, close or destroy"},
        {"save-panel save  ", "line 1: expected a path"},
        {"save-panel cancel now", "line 1: unexpected \"now\""},
        {"close 1", "line 1: unexpected \"1\""},
        {"now key a", "line 1: \"now\" follows no step"},
        {"window\nnow", "line 2: expected a step after \"now\""},
        {"window\nnow now key a", "line 2: expected a step after \"now\""},
        {"save-panel destroy now", "line 1: unexpected \"now\""},
        {"keyboard 1", "line 1: unexpected \"1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseEventScript(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("event script ") + c.message);
        }
    }
}

class EventPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.SetEventHandler([this](const Event& e) { seen.push_back(e); });
        window.SetDrawHandler([](GraphicsContext& c, const Rect&) {
            c.SetFillColor({0, 0, 1, 1});
            c.FillRect({{0, 0}, {80, 60}});
            c.SetFillColor({1, 0, 0, 1});
            c.FillRect({{0, 50}, {10, 10}}); // the top-left corner
        });
        window.OrderFront();
    }
    // Plays the script to its end, running the loop as a modal run would.
    void Play(const std::string& text)
    {
        EventPlayer player(ParseEventScript(text));
        player.Start();
        PlayOut(player);
    }
    void PlayOut(EventPlayer& player)
    {
        for (int i = 0; i < 10000 && !player.IsDone(); ++i) {
            RunLoop::Main().RunOnce(kDefaultRunLoopMode, RunLoop::Main().Now() + 1);
            while (EventRef e = app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true))
                app.SendEvent(e);
        }
        EXPECT_TRUE(player.IsDone());
        EXPECT_EQ(player.Failure(), "");
    }

    Application& app = Application::UseHeadless();
    Window window{{{100, 200}, {80, 60}}};
    std::vector<Event> seen;
};

TEST_F(EventPlayback, PointerStepsArriveInWindowPointsWithClickCountsAndMovesBeforePressesElsewhere)
{
    Play("window\nmove 10 5\nclick 20 10\nclick 21 11\ndown 30 40\ndrag 35 45\nup 35 45\nclick 5 5 right\n");
    const struct {
        EventType type;
        double x, y; // base coordinates: y up from the bottom of the 60-high content
        int clicks;
    } expected[] = {
        {EventType::MouseMoved, 10, 55, 0},    {EventType::MouseMoved, 20, 50, 0},
        {EventType::LeftMouseDown, 20, 50, 1}, {EventType::LeftMouseUp, 20, 50, 1},
        {EventType::MouseMoved, 21, 49, 0},    {EventType::LeftMouseDown, 21, 49, 2},
        {EventType::LeftMouseUp, 21, 49, 2},   {EventType::MouseMoved, 30, 20, 0},
        {EventType::LeftMouseDown, 30, 20, 1}, {EventType::LeftMouseDragged, 35, 15, 1},
        {EventType::LeftMouseUp, 35, 15, 1},   {EventType::MouseMoved, 5, 55, 0},
        {EventType::RightMouseDown, 5, 55, 1}, {EventType::RightMouseUp, 5, 55, 1},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, expected[i].type);
        EXPECT_EQ(seen[i].location.x, expected[i].x);
        EXPECT_EQ(seen[i].location.y, expected[i].y);
        EXPECT_EQ(seen[i].windowNumber, window.Number());
        if (expected[i].clicks) {
            EXPECT_EQ(seen[i].clickCount, expected[i].clicks);
        }
    }
    EXPECT_EQ(app.PressedMouseButtons(), 0u);
}

TEST(EventScript, WheelStepsCountNotchesRightAndDown)
{
    const std::vector<PlayStep> steps = ParseEventScript("wheel up\nwheel down 3\nwheel left 2\nwheel right\n");
    ASSERT_EQ(steps.size(), 4u);
    const int expected[4][2] = {{0, -1}, {0, 3}, {-2, 0}, {1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].kind, K::Wheel);
        EXPECT_EQ(steps[i].wheelX, expected[i][0]);
        EXPECT_EQ(steps[i].wheelY, expected[i][1]);
    }
}

TEST_F(EventPlayback, WheelNotchesArriveOneARecordWhereThePointerIsWithUpAndLeftPositive)
{
    Play("window\nmove 10 5\nmods command\nwheel down 2\nwheel left\nmods\nwheel up\n");
    std::vector<Event> wheels;
    for (const Event& e : seen)
        if (e.type == EventType::ScrollWheel)
            wheels.push_back(e);
    const struct {
        double dx, dy;
        unsigned mods;
    } expected[] = {{0, -1, kCommandKey}, {0, -1, kCommandKey}, {1, 0, kCommandKey}, {0, 1, 0}};
    ASSERT_EQ(wheels.size(), std::size(expected));
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wheels[i].deltaX, expected[i].dx);
        EXPECT_EQ(wheels[i].deltaY, expected[i].dy);
        EXPECT_EQ(wheels[i].modifiers, expected[i].mods);
        EXPECT_EQ(wheels[i].location.x, 10);
        EXPECT_EQ(wheels[i].location.y, 55);
        EXPECT_EQ(wheels[i].windowNumber, window.Number());
    }
}

// A step marked "now" is played with the one before it, in the same interval and
// before that one's events are handled: the keys typed together come at one moment;
// the next step comes an interval later.
TEST_F(EventPlayback, KeysTypedTogetherComeAtOnceAndTheNextStepAnIntervalLater)
{
    Play("window\nkeyboard\nkey a\nnow key b\nnow key c\nkey d\n");
    std::vector<double> at;
    for (const Event& e : seen)
        if (e.type == EventType::KeyDown)
            at.push_back(e.timestamp);
    ASSERT_EQ(at.size(), 4u);
    EXPECT_EQ(at[1], at[0]);
    EXPECT_EQ(at[2], at[0]);
    EXPECT_GT(at[3], at[0] + EventPlayer::kStepInterval / 2);
}

TEST_F(EventPlayback, KeysCarryTheirVirtualKeysCharactersAndTheHeldModifiers)
{
    Play("window\nkey p\nmods command\nkey z\nmods option shift\nkey Return\nmods\nkey KP_Enter\n");
    std::vector<Event> keys, flags;
    for (const Event& e : seen)
        (e.type == EventType::FlagsChanged ? flags : keys).push_back(e);
    ASSERT_EQ(keys.size(), 8u);
    const struct {
        unsigned short code;
        char16_t character;
        unsigned mods;
    } expected[] = {{35, 'p', 0}, {6, 'z', kCommandKey}, {36, 13, kOptionKey | kShiftKey}, {76, 3, kNumericPadKey}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[2 * i].type, EventType::KeyDown);
        EXPECT_EQ(keys[2 * i + 1].type, EventType::KeyUp);
        EXPECT_EQ(keys[2 * i].keyCode, expected[i].code);
        EXPECT_EQ(keys[2 * i].charactersIgnoringModifiers, std::u16string(1, expected[i].character));
        EXPECT_EQ(keys[2 * i].modifiers, expected[i].mods);
    }
    // Command down; Command up, Shift and Option down; Shift and Option up.
    ASSERT_EQ(flags.size(), 6u);
    EXPECT_EQ(flags[0].keyCode, 55);
    EXPECT_EQ(flags[0].modifiers, unsigned(kCommandKey));
    EXPECT_FALSE(app.IsKeyDown(55) || app.IsKeyDown(56) || app.IsKeyDown(58));
}

TEST_F(EventPlayback, WaitsPassOnTheLoopsClockAndScreenshotsHoldTheWindowsPixels)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("player-" + std::to_string(::getpid()) + ".png")).string();
    const double start = RunLoop::Main().Now();
    Play("window\nwait 2.5\nscreenshot " + path + "\n");
    EXPECT_GE(RunLoop::Main().Now() - start, 2.5);
    EXPECT_LT(RunLoop::Main().Now() - start, 3.0);
    ASSERT_TRUE(std::filesystem::exists(path));
    // The PNG holds 80 x 60 pixels: its header's width and height.
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char header[24] = {};
    ASSERT_EQ(std::fread(header, 1, 24, f), 24u);
    std::fclose(f);
    EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], 80);
    EXPECT_EQ((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23], 60);
    const Picture shown = WindowPicture(window);
    EXPECT_EQ(shown.pixels[0], 0xFFFF0000u);
    std::filesystem::remove(path);
}

TEST_F(EventPlayback, AScriptWithoutAWindowStopsWithItsReason)
{
    window.OrderOut();
    EventPlayer player(ParseEventScript("window\nclick 1 1\n"));
    player.Start();
    for (int i = 0; i < 100000 && !player.IsDone(); ++i)
        RunLoop::Main().RunOnce(kDefaultRunLoopMode, RunLoop::Main().Now() + 1);
    EXPECT_EQ(player.Failure(), "event script line 1: no window came");
    EXPECT_EQ(player.WhyNothingMoreHappens(), "The event script stopped at line 1: no window came.");
}

// What the user is told when nothing can follow the script: nothing while it plays,
// then that it ended with the front window (named by its title) still open, or that
// nothing was open.
TEST_F(EventPlayback, AFinishedScriptSaysWhichWindowItLeftOpen)
{
    window.SetTitle(u"Sketch");
    EventPlayer player(ParseEventScript("window\nwait 0.2\nclick 5 5\n"));
    EXPECT_EQ(player.WhyNothingMoreHappens(), "") << "before it plays";
    player.Start();
    RunLoop::Main().RunOnce(kDefaultRunLoopMode, RunLoop::Main().Now() + 0.1);
    EXPECT_EQ(player.WhyNothingMoreHappens(), "") << "while it plays";
    PlayOut(player);
    EXPECT_EQ(player.WhyNothingMoreHappens(), "The event script ended with the window \"Sketch\" still open.");
    window.SetTitle(u"");
    EXPECT_EQ(player.WhyNothingMoreHappens(), "The event script ended with the window still open.");
    window.OrderOut();
    EXPECT_EQ(player.WhyNothingMoreHappens(), "The event script ended while nothing was open.");
}

// The window manager's close request to the front window: a window with a close box is
// asked, as a click on that box asks it, and closes when it agrees; a window without
// one (a dialog left only by its buttons) is not even asked.
TEST_F(EventPlayback, ACloseRequestClosesOnlyAWindowWithACloseBoxThatAgrees)
{
    struct Asked : WindowDelegate {
        bool WindowShouldClose() override
        {
            ++asked;
            return allow;
        }
        int asked = 0;
        bool allow = true;
    };
    const struct {
        unsigned style;
        bool allow;
        int asked;
        bool closes;
    } cases[] = {
        {kTitledWindowMask | kClosableWindowMask, true, 1, true},
        {kTitledWindowMask | kClosableWindowMask, false, 1, false},
        {kTitledWindowMask | kResizableWindowMask, true, 0, false},
        {kBorderlessWindowMask, true, 0, false},
    };
    window.OrderOut();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        Window front({{100, 200}, {80, 60}}, c.style, WindowKind::Window);
        Asked delegate;
        delegate.allow = c.allow;
        front.SetDelegate(&delegate);
        front.OrderFront();
        Play("window\nclose\nwait 0.2\n");
        EXPECT_EQ(delegate.asked, c.asked);
        EXPECT_EQ(front.IsVisible(), !c.closes);
        front.SetDelegate(nullptr);
    }
}

// Removes the scripts of a test, and puts back the variable naming the environment's
// script and the loop's endless-wait reason.
struct ScriptsRemoved {
    std::string path;
    ~ScriptsRemoved()
    {
        ::unsetenv("ORTHELION_EVENT_SCRIPT");
        RunLoop::Main().SetEndlessWaitReason(nullptr);
        std::filesystem::remove_all(path);
    }
};

// Starts the script at path as the environment's, which must not play: nothing plays
// and the loop's endless wait says that it could not be played. Answers what was said
// on standard error.
std::string StartUnplayable(const std::string& path)
{
    ::setenv("ORTHELION_EVENT_SCRIPT", path.c_str(), 1);
    ::testing::internal::CaptureStderr();
    EventPlayer::StartFromEnvironment();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(EventPlayer::Current(), nullptr) << path;
    try {
        RunLoop::Main().RunOnce(kDefaultRunLoopMode, kDistantFuture);
        ADD_FAILURE() << "no endless wait";
    } catch (const EndlessWait& e) {
        EXPECT_STREQ(e.what(), "The event script could not be played.");
    }
    return said;
}

// A script named by the environment that cannot be played: it is named on standard
// error, nothing plays, and the loop's endless wait says that it could not be played.
TEST_F(EventPlayback, AnUnplayableScriptFromTheEnvironmentIsWhatTheEndlessWaitSays)
{
    const std::string path = ::testing::TempDir() + "orth-unplayable-" + std::to_string(::getpid()) + ".txt";
    const ScriptsRemoved removed{path};
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("window\nstroll 5 5\n", f);
    std::fclose(f);
    EXPECT_EQ(StartUnplayable(path), path + ": event script line 2: unknown step \"stroll\"\n");
}

// A script is outside input read whole: only a regular file of at most 1 MiB, opened
// without blocking, so that a folder, a FIFO with no writer or a huge file is refused
// at once, named with its reason, before anything of it is read.
TEST_F(EventPlayback, OnlyARegularScriptOfAtMostOneMebibyteIsRead)
{
    const std::string folder = ::testing::TempDir() + "orth-scripts-" + std::to_string(::getpid());
    const ScriptsRemoved removed{folder};
    const std::string huge = folder + "/huge.txt", pipe = folder + "/pipe", inner = folder + "/folder";
    std::filesystem::create_directories(inner);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    {
        std::FILE* f = std::fopen(huge.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("window\n", f);
        std::fclose(f);
        std::filesystem::resize_file(huge, (std::uintmax_t(1) << 20) + 1);
    }
    const struct {
        std::string path, says;
    } cases[] = {
        {huge, "larger than the 1 MiB a script may have"}, {inner, "not a regular file"}, {pipe, "not a regular file"}};
    for (const auto& c : cases)
        EXPECT_EQ(StartUnplayable(c.path), "event script " + c.path + ": " + c.says + "\n");
}

} // namespace
