/*
 * Runs a filter object against a scripted host and checks what it reads from host properties, what
 * Open and Close change, and what it answers about names and commands. A test gets its filter in
 * one of two ways: Attached builds one that the fixture owns and dispatches the parameters to it
 * directly, while ThroughEntry goes through the selector call and picks up the object made there.
 * Results are then read from state shared by the whole process, such as the desktop's bar, the
 * native main menu, the tip switch and the static palette counters. That state outlives a single
 * filter, so the tests that loop over cases set up what they need again and drop the old filter
 * between rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HostFakes.h"
#include "PluginFixture.h"
#include "framework/controls/drawn/CZoomPane.h"
#include "framework/controls/native/CTip.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CMenuBar.h"
#include "platform/ui/Event.h"
#include "platform/ui/Menu.h"

using namespace PluginTest;
using Kalvex::CMarrowickPlugin;

namespace {

// The bar the desktop shows; none without a desktop.
Kalvex::CMenuBar* InstalledMenuBar()
{
    // After a close or a failed open the desktop itself may be missing, so both that and a desktop
    // without a bar read as null.
    Kalvex::CDesktop* desktop = Kalvex::CDesktop::Get(false);
    return desktop ? desktop->GetMenuBar() : nullptr;
}

// The host's own main menu for as long as it lives, the one there before put back after.
struct HostMainMenu {
    // Members are initialized before the constructor body runs, so this holds the earlier menu
    // before SetMainMenu replaces it.
    std::shared_ptr<Native::Menu> before = Native::MainMenu();
    std::shared_ptr<Native::Menu> menu = std::make_shared<Native::Menu>(u"host");
    HostMainMenu() { Native::SetMainMenu(menu); }
    ~HostMainMenu() { Native::SetMainMenu(before); }
};

// The host's palette suite, counting what it was asked.
struct Palettes {
    // The counters are static because ShowHide is handed over as a plain function pointer and gets
    // no object to count in. Two Palettes would therefore share them, and making one sets both to
    // zero.
    static int& Hides()
    {
        static int n = 0;
        return n;
    }
    static int& Shows()
    {
        static int n = 0;
        return n;
    }
    // A nonzero argument counts as a hide and zero as a show; the returned 0 lets the caller go
    // on.
    static std::int16_t ShowHide(std::int32_t hide)
    {
        ++(hide ? Hides() : Shows());
        return 0;
    }
    PaletteSuite1 suite{1, 1, &ShowHide};
    Palettes() { Hides() = Shows() = 0; }
};

class HostUI : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        // The tip switch is static, so a test that ended with tips off would otherwise affect the
        // next one.
        Kalvex::CTip::SetTipsEnabled(true);
    }
    void TearDown() override
    {
        // The filter was given pointers to the record and to the session's data slot, so it goes
        // before the base takes its own things down.
        filter.reset();
        PluginFixture::TearDown();
    }
    // The flags are set before the dispatch so that they already hold when the filter takes the
    // record. The new filter is built before the old one is released, so a test that wants only
    // one alive resets the member first. The reference is good until that reset or the next call.
    TestFilter& Attached(unsigned int pluginFlags = 0)
    {
        filter = std::make_unique<TestFilter>();
        filter->SetPluginFlags(pluginFlags, true);
        EXPECT_EQ(filter->DispatchParameters(&Record(), &Session().DataSlot()), 0);
        return *filter;
    }
    // The theme an entry-made object reads from these host settings.
    TestFilter& ThroughEntry(const Host::HostSettings& settings)
    {
        // The settings belong to the session, so it is made before the selector that reads them.
        // The object is found through Get and not held in the filter member, which stays empty on
        // this path.
        MakeSession(settings);
        EXPECT_EQ(Call(kSelectorParameters), 0);
        return *static_cast<TestFilter*>(Kalvex::CMarrowickFilter::Get());
    }

    std::unique_ptr<TestFilter> filter;
};

// Reads four characters without checking the length, so the string must have at least that many.
std::uint32_t Key(const char* k)
{
    return HOST_FOURCC(k[0], k[1], k[2], k[3]);
}

// Only the one property is present; whatever else the filter asks for has to come from its
// defaults.
Host::HostSettings With(const char* key, std::intptr_t value)
{
    Host::HostSettings s;
    s.properties[Key(key)] = value;
    return s;
}

TEST_F(HostUI, BrightnessHighlightAndTabsComeFromTheHost)
{
    // The "none" row shows the defaults: theme 2, highlight 0, small tabs. A brightness outside 0
    // to 3 gives theme 2 as well, as 7 and -1 do. The highlight is one less than the host's value,
    // so 2 gives 1, but 0 stays 0. Large tabs need exactly 1.
    const struct {
        const char* key;
        std::intptr_t value;
        int theme, highlight;
        bool largeTabs;
    } table[] = {
        {"UIBR", 0, 0, 0, false}, {"UIBR", 1, 1, 0, false},  {"UIBR", 3, 3, 0, false}, {"UIBR", 2, 2, 0, false},
        {"UIBR", 7, 2, 0, false}, {"UIBR", -1, 2, 0, false}, {"HLCR", 1, 2, 0, false}, {"HLCR", 2, 2, 1, false},
        {"HLCR", 0, 2, 0, false}, {"LGTB", 1, 2, 0, true},   {"LGTB", 2, 2, 0, false}, {"none", 1, 2, 0, false},
    };
    for (const auto& row : table) {
        TestFilter& f = ThroughEntry(With(row.key, row.value));
        EXPECT_EQ(f.GetColorTheme(), row.theme) << row.key << "=" << row.value;
        EXPECT_EQ(f.GetHighlightColor(), row.highlight) << row.key << "=" << row.value;
        EXPECT_EQ(f.HasLargeTabs(), row.largeTabs) << row.key << "=" << row.value;
        EXPECT_EQ(Kalvex::GetProcessColorTheme(), row.theme) << "drawing sees the same theme";
        EXPECT_EQ(f.GetFontTheme(), 1);
        // Finish ends this row's run before the next one makes a new session.
        ASSERT_EQ(Call(kSelectorFinish), 0);
    }
}

TEST_F(HostUI, AThemePropertyTheHostCannotReadKeepsThePreviousValue)
{
    TestFilter& f = Attached();
    FakeProperties props;
    props.simple[{Code("ZKVR"), Code("UIBR")}] = 1;
    f.InitializeUI(&props.procs);
    EXPECT_EQ(f.GetColorTheme(), 1);
    // With the brightness gone the theme must stay 1 and not return to the default 2. The
    // highlight turning 1 proves that this second call did read the host.
    props.simple.clear();
    props.simple[{Code("ZKVR"), Code("HLCR")}] = 2;
    f.InitializeUI(&props.procs);
    EXPECT_EQ(f.GetColorTheme(), 1);
    EXPECT_EQ(f.GetHighlightColor(), 1);
    f.InitializeUI(nullptr);
    EXPECT_EQ(f.GetColorTheme(), 1);
}

TEST_F(HostUI, ZoomWithTheScrollWheelIsReadByStart)
{
    TestFilter& f = ThroughEntry(With("zScW", 1));
    // The host already offers the property here, yet after the parameters selector alone the flag
    // is still off.
    EXPECT_FALSE(f.ZoomWithScrollWheel());
    EXPECT_FALSE(Kalvex::CZoomPane::GetPrefsZoomWithScrollWheelFromPlugin());
    ASSERT_EQ(Call(kSelectorStart), 0);
    EXPECT_TRUE(f.ZoomWithScrollWheel());
    // Zoom panes read the flag through the current process only.
    ASSERT_EQ(Kalvex::CProcess::Get(), &f);
    EXPECT_TRUE(Kalvex::CZoomPane::GetPrefsZoomWithScrollWheelFromPlugin());
}

TEST_F(HostUI, OpenInstallsTheMenuBarAndCloseTakesItDown)
{
    // Installed before Open, because Close is expected to put back the menu that Open found.
    HostMainMenu host;
    TestFilter& f = Attached();
    f.Open();
    EXPECT_TRUE(f.IsOpen());
    ASSERT_NE(InstalledMenuBar(), nullptr);
    EXPECT_EQ(InstalledMenuBar(), f.GetMainMenuBar());
    EXPECT_GT(InstalledMenuBar()->MenuCount(), 0u); // the host-style menus
    EXPECT_EQ(Native::MainMenu().get(), InstalledMenuBar()->GetOSBar()) << "in place of the host's";
    EXPECT_TRUE(f.EventHooksInstalled());
    EXPECT_TRUE(Kalvex::CTip::TipsEnabled());
    f.Close();
    EXPECT_EQ(InstalledMenuBar(), nullptr);
    EXPECT_FALSE(f.EventHooksInstalled());
    // The bar is gone with the close: the host's menu is back, and the next open makes a new bar.
    EXPECT_EQ(Native::MainMenu(), host.menu);
    EXPECT_EQ(TheScript().menuBar.calls, 1);
    f.Open();
    EXPECT_EQ(TheScript().menuBar.calls, 2);
    EXPECT_EQ(InstalledMenuBar(), f.GetMainMenuBar());
    f.Close();
    EXPECT_EQ(Native::MainMenu(), host.menu);
}

TEST_F(HostUI, OpenAndCloseUnderTheFlags)
{
    // Serving About wins over hiding palettes: that row sets both flags and expects no hide, no
    // show and no bar. The last row has no flags at all, so its missing bar follows from the
    // signature alone.
    const struct {
        const char* name;
        unsigned int flags;
        std::uint32_t signature;
        bool menuBar;
        int hides, shows;
    } table[] = {
        {"Plain", 0, Code("ZKVR"), true, 0, 0},
        {"HidePalettes", CMarrowickPlugin::kHidePalettes, Code("ZKVR"), true, 1, 1},
        {"KeepHostMenuBar", CMarrowickPlugin::kKeepHostMenuBar, Code("ZKVR"), false, 0, 0},
        {"About", CMarrowickPlugin::kServingAbout | CMarrowickPlugin::kHidePalettes, Code("ZKVR"), false, 0, 0},
        {"VectorDrawingHost", 0, Code("ZQKv"), false, 0, 0},
    };
    Palettes palettes;
    Session().OfferSuite(kPaletteSuiteName, 1, &palettes.suite);
    HostMainMenu host;
    for (const auto& row : table) {
        // The constructor of Palettes ran once for the whole table, so each row clears the counts
        // itself.
        Palettes::Hides() = Palettes::Shows() = 0;
        Record().hostSignature = row.signature;
        TestFilter& f = Attached(row.flags);
        f.Open();
        EXPECT_EQ(InstalledMenuBar() != nullptr, row.menuBar) << row.name;
        EXPECT_EQ(Native::MainMenu() != host.menu, row.menuBar) << row.name;
        EXPECT_EQ(Palettes::Hides(), row.hides) << row.name;
        // Still zero while the filter is open: the palettes come back only with Close.
        EXPECT_EQ(Palettes::Shows(), 0) << row.name;
        EXPECT_TRUE(f.EventHooksInstalled()) << row.name;
        f.Close();
        EXPECT_EQ(InstalledMenuBar(), nullptr) << row.name;
        EXPECT_EQ(Native::MainMenu(), host.menu) << row.name;
        EXPECT_EQ(Palettes::Shows(), row.shows) << row.name;
        EXPECT_FALSE(f.EventHooksInstalled()) << row.name;
        if (row.signature == Code("ZQKv")) {
            EXPECT_TRUE(f.KeepHostMenuBar());
        }
        // Attached would otherwise build the next row's filter while this one is still alive.
        filter.reset();
    }
}

TEST_F(HostUI, ToolTipsFollowTheHostsSetting)
{
    const struct {
        const char* name;
        bool set;
        std::intptr_t value;
        bool enabled;
    } table[] = {{"None", false, 0, true}, {"Zero", true, 0, false}, {"One", true, 1, true}, {"Two", true, 2, true}};
    for (const auto& row : table) {
        // Starting from the opposite of the expected state means a pass can only come from the
        // filter setting the switch. The "Zero" row, for example, starts with tips on and must end
        // with them off.
        Kalvex::CTip::SetTipsEnabled(!row.enabled);
        MakeSession(row.set ? With("tltp", row.value) : Host::HostSettings());
        TestFilter& f = Attached();
        f.Open();
        EXPECT_EQ(Kalvex::CTip::TipsEnabled(), row.enabled) << row.name;
        f.Close();
        // Dropped here because the next row replaces the session whose data slot this filter was
        // given.
        filter.reset();
    }
}

TEST_F(HostUI, AFailingOpenUndoesItself)
{
    Palettes palettes;
    Session().OfferSuite(kPaletteSuiteName, 1, &palettes.suite);
    TheScript().menuBar.answer = Answer::kFrameworkError;
    TestFilter& f = Attached(CMarrowickPlugin::kHidePalettes);
    EXPECT_THROW(f.Open(), Kalvex::CException);
    EXPECT_FALSE(f.IsOpen());
    // One hide shows that the palettes were already hidden when making the menu bar failed; one
    // show, without any Close, shows that Open took the step back before the exception left it.
    EXPECT_EQ(Palettes::Hides(), 1);
    EXPECT_EQ(Palettes::Shows(), 1);
    EXPECT_FALSE(f.EventHooksInstalled());
    EXPECT_EQ(InstalledMenuBar(), nullptr);
}

TEST_F(HostUI, AboutOpensAndClosesWithoutHostSteps)
{
    Palettes palettes;
    // The suite is offered so that the zero counts below mean it was left alone, not that it could
    // not be found.
    Session().OfferSuite(kPaletteSuiteName, 1, &palettes.suite);
    EXPECT_EQ(Call(kSelectorAbout), 0);
    EXPECT_EQ(TheScript().aboutBox.calls, 1);
    EXPECT_EQ(Palettes::Hides() + Palettes::Shows(), 0);
    EXPECT_EQ(InstalledMenuBar(), nullptr);
    EXPECT_EQ(TheScript().menuBar.calls, 0);
}

TEST_F(HostUI, TheWaitCursorIsSuspendedAndResumedThroughWatch)
{
    TestFilter& f = Attached();
    f.SuspendWaitCursor();
    long value = 0;
    ASSERT_TRUE(f.GetSimpleProperty(Code("ZKVR"), Code("wtch"), 0, value));
    EXPECT_EQ(value, 1);
    f.ResumeWaitCursor();
    ASSERT_TRUE(f.GetSimpleProperty(Code("ZKVR"), Code("wtch"), 0, value));
    EXPECT_EQ(value, 0);
    // Two sets, 1 for the suspend and 0 for the resume; the reads in between do not count.
    EXPECT_EQ(Session().PropertySets(Code("wtch")), 2);
    Record().propertyProcs = nullptr;
    f.SuspendWaitCursor(); // nothing without the procs
    EXPECT_EQ(Session().PropertySets(Code("wtch")), 2);
}

// Globals, because the host callback is a plain function that receives nothing but the event.
int gHostEvents = 0;
Native::EventType gLastEventType = Native::EventType::None;
void CountEvent(void* event)
{
    ++gHostEvents;
    // The untyped pointer is the address of an EventRef, not of the event, hence the extra
    // dereference.
    gLastEventType = (*static_cast<Native::EventRef*>(event))->type;
}

TEST_F(HostUI, EventsReachTheHostOnlyWhileAFilterSelectorIsServed)
{
    gHostEvents = 0;
    Record().processEvent = &CountEvent;
    TestFilter& f = Attached();
    auto event = std::make_shared<Native::Event>();
    event->type = Native::EventType::KeyDown;
    f.HostEvent(event);
    EXPECT_EQ(gHostEvents, 1);
    EXPECT_EQ(gLastEventType, Native::EventType::KeyDown);
    // The first event passed although the test never set this flag, so the filter had it on by
    // then; clearing it is what stops the second.
    f.SetPluginFlags(CMarrowickPlugin::kServingFilter, false);
    f.HostEvent(event);
    EXPECT_EQ(gHostEvents, 1);
}

TEST_F(HostUI, QuitAndPreferencesAreDisabled)
{
    TestFilter& f = Attached();
    for (const char* command : {"quit", "pref"}) {
        // Starts true so that the false below must come from the call, whose own true result is a
        // separate answer.
        bool enabled = true;
        EXPECT_TRUE(f.UpdateHICommand(Key(command), enabled)) << command;
        EXPECT_FALSE(enabled) << command;
    }
}

TEST_F(HostUI, WindowClassesAndSignaturesOfPluginAndFilter)
{
    TestFilter& f = Attached();
    // Kinds 0, 1 and 8 share the plain window class.
    const char* classes[] = {"WindowClass",  "WindowClass",   "ModalClass",    "FloatingClass", "PopupClass",
                             "LayeredClass", "MDIFrameClass", "MDIChildClass", "WindowClass"};
    for (int c = 0; c <= 8; ++c) {
        EXPECT_EQ(f.GetWindowClassName(c).GetUTF8String(), std::string("QXFilter_") + classes[c]) << c;
        // The qualified call skips the filter's override and asks the base class on the same
        // object, so only the prefix differs.
        EXPECT_EQ(f.CMarrowickPlugin::GetWindowClassName(c).GetUTF8String(), std::string("QXPlugin_") + classes[c])
            << c;
    }
    // Signature 1, for example, is 'FiVw' for the filter and 'PiVw' for the base. Both 5 and -1
    // give the same 'Wi' ending as 0.
    const char* signatures[] = {"Wi", "Vw", "Co", "Rp", "Cb", "Wi"};
    for (int s = 0; s <= 5; ++s) {
        const std::string tail = signatures[s];
        EXPECT_EQ(f.GetWindowSignature(s), HOST_FOURCC('F', 'i', tail[0], tail[1])) << s;
        EXPECT_EQ(f.CMarrowickPlugin::GetWindowSignature(s), HOST_FOURCC('P', 'i', tail[0], tail[1])) << s;
    }
    EXPECT_EQ(f.GetWindowSignature(-1), HOST_FOURCC('F', 'i', 'W', 'i'));
    Kalvex::CString name;
    f.GetProcessName(name);
    EXPECT_EQ(name.GetUTF8String(), "$$$/Kalvex/Marrowick/Plugin/Process/Name=Marrowick Plugin");
}

TEST_F(HostUI, TheResourcesFolderIsBesideTheLibraryOfTheEntry)
{
    TestFilter& f = Attached();
    const std::string path = f.PluginResourcesPath();
    // In the tests the entry is linked into the test program.
    char* real = realpath(ORTH_BUILD_DIR "/tests", nullptr);
    // Given a null buffer, realpath allocates the result, or returns null if the folder does not
    // exist. The text is copied into expected before it is freed.
    ASSERT_NE(real, nullptr);
    const std::string expected = std::string(real) + "/Resources";
    std::free(real);
    EXPECT_EQ(path, expected);
}

} // namespace
