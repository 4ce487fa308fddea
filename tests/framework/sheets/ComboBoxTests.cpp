// Combo boxes on the headless back end: items and the station from 1, typing that
// chooses by text, Up and Down over dividers and disabled items, the dropped list's
// size, and the press, drag and release over its rows with scripted mouse events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/drawn/CViewTracker.h"
#include "framework/controls/native/CScrollBar.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/drawing/ThemeMetrics.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/sheets/CComboBox.h"
#include "framework/sheets/CComboPopdown.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/ViewFixture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

using namespace Kalvex;

namespace {

// One message as the owner got it. The station flag is true when the message carried an unsigned
// value; otherwise value, old and start are zero. The defaulted equality lets tests compare whole
// histories in one check.
struct Heard {
    int reason;
    bool station;
    unsigned int value, old, start;
    bool operator==(const Heard&) const = default;
};

// Lets GoogleTest print a readable history on a mismatch: {2, true, 3, 1, 1} comes out as "{2
// station 3 1 1}".
std::ostream& operator<<(std::ostream& o, const Heard& h)
{
    return o << "{" << h.reason << (h.station ? " station " : " ") << h.value << " " << h.old << " " << h.start << "}";
}

// Parent of the combo boxes under test. It keeps a record of the messages it handles, in arrival
// order, and claims them by returning true.
class Owner : public CPane {
public:
    using CPane::CPane;
    bool HandleValue(const CValueMessage& m) override
    {
        // The dynamic type tells a station message from a plain one. Without the flag, a text
        // change would look the same as a station message whose three values are 0.
        if (auto* s = dynamic_cast<const CValMsg<unsigned int>*>(&m))
            heard.push_back({m.GetReason(), true, s->GetValue(), s->GetOldValue(), s->GetStartValue()});
        else
            heard.push_back({m.GetReason(), false, 0, 0, 0});
        return true;
    }
    std::vector<Heard> heard;
};

// Builds a key press from a framework key number, with 0 as the character. Tests that need a
// character, such as Escape or Return, build the message themselves.
CKeyboardMessage KeyDown(unsigned int frameworkKey)
{
    return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(CKeyboard::KeyCode(frameworkKey), 0), CKeyboardMod(),
                            CSystemTime(0));
}

class ComboBoxes : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        LumoRegisterClasses();
        process->MakeFrontProcess(false);
        // Starts with an empty native queue, so mouse tracking reads just the events that a test
        // posts.
        app->DiscardEvents(Native::kAnyEvent);
        host = std::make_unique<CDocumentWindow>(process.get(), unsigned(kWin_CanTarget | kWin_CanBullseye),
                                                 CWindowState(kWinState_Normal, CRectL(100, 100, 400, 200)), kID_NULL,
                                                 false);
        host->Open();
        owner = new Owner(*host, CRectL(0, 0, 300, 100), CFlags<unsigned int>(kView_Target), 0, kID_NULL);
    }
    void TearDown() override
    {
        // A quick click leaves its list open, so popups close while the window and the combo box
        // still exist. The events still waiting are then run before the host goes.
        CPopup::CloseAllPopups(false);
        app->DiscardEvents(Native::kAnyEvent);
        RunEvents();
        host.reset();
        ViewTest::TearDown();
    }
    // 140 x 20 at (10, 10): the text area is 13..129 by 13..27, rows 14 high.
    CComboBox& Make(bool editable, std::vector<std::string> texts, CObjID id = CObjID("test/combo"), int maxItems = 32)
    {
        // The box is handed out by reference. Tests that make one per loop pass and need a clean
        // parent take it down themselves with DestructPane and delete.
        auto* c =
            new CComboBox(*owner, CRectL(10, 10, 150, 30), CFlags<unsigned int>(), CFlags<unsigned int>(), id,
                          CFlags<unsigned int>(editable ? kCombo_Editable : 0u), owner->ControlFont(), maxItems, 0);
        // Texts double as a small notation: "-" is a divider, a leading "!" gives a disabled item
        // without the mark, and the rest are plain items. {"a", "-", "!b"} makes stations 1, 2 and
        // 3.
        for (const std::string& t : texts) {
            if (t == "-")
                c->AppendDivider(false, false);
            else if (!t.empty() && t[0] == '!')
                c->AppendItem(new CComboItem(*c, CString(t.substr(1).c_str()),
                                             CFlags<unsigned int>(CComboItem::kDisabled), 0, nullptr),
                              false, false);
            else
                c->AppendTextItem(CString(t.c_str()), false, false);
        }
        // The items go in with both flags false, so this one call brings the box up to date for
        // the whole batch.
        c->UpdateItems(false);
        return *c;
    }
    void RunEvents()
    {
        // The count is read again after each dispatch, so events posted by a handler are run too.
        // Messages that a control posts, rather than sends, reach the owner here.
        while (process->CountProcessEvents())
            process->DispatchProcessEvent();
    }
    // Flips the vertical axis, since native y grows upwards and global v grows downwards: v = 0
    // gives 900 and v = 130 gives 770.
    static Native::Point Screen(const CPointD& global) { return {global.h, 900 - global.v}; }
    void Post(Native::EventType type, const CPointD& global)
    {
        Native::Event e;
        e.type = type;
        e.location = Screen(global);
        app->ReceiveEvent(e);
    }
    // The global point of row i's middle in a list dropped below the combo box.
    CPointD Row(const CComboBox& c, int i)
    {
        // Rows count from 0 and stations from 1, so row 2 is station 3. With the box's bottom at
        // 30, row 2 covers 59 to 73 and its middle is 30 + 1 + 28 + 7 = 66.
        CPointD p(20, c.GetBounds().bottom + 1 + 14 * i + 7);
        c.LocalToGlobal(p);
        return p;
    }
    // A press on the combo box at local (x, 20): held for a second or released at once,
    // after the queued drags, at release.
    void Press(CComboBox& c, bool held, std::vector<CPointD> drags, const CPointD* release = nullptr)
    {
        CPointD at(20, 20);
        CPointD global = at;
        c.LocalToGlobal(global);
        // Drags and release are queued before Click is called, because Click does the tracking
        // itself and the test gets no turn to post until it returns.
        for (const CPointD& d : drags)
            Post(Native::EventType::LeftMouseDragged, d);
        // The release falls on the given point, else on the last drag, else where the press was.
        Post(Native::EventType::LeftMouseUp, release ? *release : drags.empty() ? global : drags.back());
        Native::Event down;
        down.type = Native::EventType::LeftMouseDown;
        down.location = Screen(global);
        // Dating the press back by a second makes it count as held without the test having to
        // wait.
        down.timestamp = Native::RunLoop::Main().Now() - (held ? 1.0 : 0.0);
        CMouseClick click(&down, kMsg_MouseDown);
        click.SetPosition(at);
        // Click is called directly instead of being dispatched through the window, so the view is
        // oriented and clipped by hand first.
        c.Orient();
        c.ClipView();
        c.Click(click);
        // Drops native events that tracking left unread, so they can't leak into a later press.
        // Messages posted to the process stay until RunEvents.
        app->DiscardEvents(Native::kAnyEvent);
    }
    std::unique_ptr<CDocumentWindow> host;
    // Created with the host as its parent; not to be used once TearDown has reset the host.
    Owner* owner = nullptr;
};

// The station follows the chosen item, not the number. If the chosen item itself is removed, the
// station drops by one, which from station 1 means 0, no choice. None of these calls may send a
// message.
TEST_F(ComboBoxes, InsertAndRemoveKeepTheSameItemChosen)
{
    CComboBox& c = Make(false, {"a", "b", "c"});
    c.SetStation(2, false);
    // Position 0 inserts at the front: x, a, b, c. The choice b moves from station 2 to 3.
    c.InsertTextItem(CString("x"), 0, true, false);
    EXPECT_EQ(c.GetStation(), 3u);
    EXPECT_EQ(c.GetStationItem()->GetText(), CString("b"));
    // A position past the end appends, here as item 5. That is behind the choice, so the station
    // stays 3.
    c.InsertTextItem(CString("y"), 99, true, false);
    EXPECT_EQ(c.GetItemText(5), CString("y"));
    EXPECT_EQ(c.GetStation(), 3u);
    // Removes b, the chosen item, from x, a, b, c, y; the choice falls back to a at station 2.
    c.RemoveItem(3, true, false);
    EXPECT_EQ(c.GetStation(), 2u);
    EXPECT_EQ(c.GetStationItem()->GetText(), CString("a"));
    c.SetStation(1, false);
    // Position 0 removes the first item, x, which is the chosen one.
    c.RemoveItem(0, true, false);
    EXPECT_EQ(c.GetStation(), 0u);
    // A station past the end is clamped to the last item, here 3 of a, c, y.
    c.SetStation(99, false);
    EXPECT_EQ(c.GetStation(), c.ItemCount());
    c.RemoveAllItems(true, false);
    EXPECT_EQ(c.GetStation(), 0u);
    // Removing from an empty box must be harmless.
    c.RemoveItem(1, true, false);
    EXPECT_TRUE(owner->heard.empty());
    // Position 0 means no item, and a position past the end has no item either. Lookups answer
    // with null, false or an empty string.
    EXPECT_EQ(c.GetItemByPosition(0), nullptr);
    EXPECT_FALSE(c.IsItemSelectable(0));
    EXPECT_EQ(c.GetItemText(7), CString());
}

// The divider is appended with the same flags as the plain items, yet it reports itself disabled;
// nothing has to switch it off.
TEST_F(ComboBoxes, DividersAreAlwaysDisabled)
{
    CComboBox& c = Make(false, {"a", "-", "!b"});
    EXPECT_TRUE(c.IsItemDivider(2));
    EXPECT_FALSE(c.IsItemEnabled(2));
    EXPECT_FALSE(c.IsItemSelectable(3));
    EXPECT_TRUE(c.IsItemSelectable(1));
}

// The items are divider 1, a 2, disabled b 3 and c 4, so just stations 2 and 4 can be reached. In
// the table 143 is Down and 142 is Up.
TEST_F(ComboBoxes, UpAndDownSkipDividersAndDisabledItems)
{
    struct Case {
        const char* what;
        unsigned int from, key, to;
        bool heard;
    } cases[] = {
        {"down with no choice takes the first selectable", 0, 143, 2, true},
        {"down skips a disabled item", 2, 143, 4, true},
        {"down on the last selectable changes nothing", 4, 143, 4, false},
        {"up skips a disabled item", 4, 142, 2, true},
        {"up cannot reach a divider", 2, 142, 2, false},
        {"up with no choice needs item 1 selectable", 0, 142, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CComboBox& c = Make(false, {"-", "a", "!b", "c"});
        c.SetStation(k.from, false);
        owner->heard.clear();
        // The key counts as handled even when the choice can't move, so it isn't passed on.
        EXPECT_TRUE(c.HandleKeyboard(KeyDown(k.key)));
        EXPECT_EQ(c.GetStation(), k.to);
        // A real change sends one message with reason 2. Its old and start values agree, because a
        // key press on the closed box is a complete change in itself.
        const std::vector<Heard> expected =
            k.heard ? std::vector<Heard>{{2, true, k.to, k.from, k.from}} : std::vector<Heard>{};
        EXPECT_EQ(owner->heard, expected);
        // All passes use the same place and id, so the box is taken down before the next one is
        // made.
        c.DestructPane();
        delete &c;
    }
}

// With kID_NULL the key still moves the station from 0 to 1; only the message to the owner is
// dropped.
TEST_F(ComboBoxes, NothingIsSentWithoutAnId)
{
    CComboBox& c = Make(false, {"a", "b"}, kID_NULL);
    EXPECT_TRUE(c.HandleKeyboard(KeyDown(143)));
    EXPECT_EQ(c.GetStation(), 1u);
    EXPECT_TRUE(owner->heard.empty());
}

// An exact match wins over one that ignores case: "alpha" picks item 2 though "Alpha" comes first,
// while "ALPHA" has no exact match and takes item 1. Disabled "Beta" and an empty text give 0.
TEST_F(ComboBoxes, TypingChoosesByTextCaseSensitiveFirst)
{
    struct Case {
        const char* typed;
        unsigned int station;
    } cases[] = {{"alpha", 2}, {"Alpha", 1}, {"ALPHA", 1}, {"Beta", 0}, {"", 0}, {"gamma", 4}};
    CComboBox& c = Make(true, {"Alpha", "alpha", "!Beta", "gamma", "-"});
    CComboEdit* edit = c.GetEditField();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->ID(), kID_ComboBoxEdit);
    // One box serves all cases, so the old station that a case expects is the result of the case
    // before. Reordering the table changes the expected messages but not the stations.
    unsigned int before = c.GetStation();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        owner->heard.clear();
        // Setting the native field's value is followed by a direct call to Changed, which plays
        // the part of the user's typing.
        edit->Field()->SetStringValue(k.typed);
        edit->Changed();
        EXPECT_EQ(c.GetStation(), k.station);
        // A plain message for the text comes first in every case. A station message follows only
        // if the number changed, so going from "Alpha" to "ALPHA" sends just the plain one.
        std::vector<Heard> expected = {{2, false, 0, 0, 0}};
        if (k.station != before)
            expected.push_back({2, true, k.station, before, before});
        EXPECT_EQ(owner->heard, expected);
        before = k.station;
    }
    // Entering reports 5 and the station the text names.
    owner->heard.clear();
    // Changed is not called here, so the station is still 4 from "gamma" until Entered looks up
    // the text and moves it to 1.
    edit->Field()->SetStringValue("Alpha");
    EXPECT_TRUE(c.Entered());
    EXPECT_EQ(owner->heard, (std::vector<Heard>{{5, false, 0, 0, 0}, {2, true, 1, 4, 4}}));
}

// Setting the station of an editable box also fills its field, and position 0 then gives that
// current text. A box without a field has no edit pane and, with nothing chosen, an empty string.
TEST_F(ComboBoxes, ChoosingPutsTheItemsTextIntoTheField)
{
    CComboBox& c = Make(true, {"one", "two"});
    c.SetStation(2, false);
    EXPECT_EQ(c.GetString(), CString("two"));
    EXPECT_EQ(c.PosToString(1), CString("one"));
    EXPECT_EQ(c.PosToString(0), CString("two"));
    CComboBox& l = Make(false, {"one"});
    EXPECT_EQ(l.GetString(), CString());
    EXPECT_FALSE(l.IsEditable());
    EXPECT_EQ(l.GetEditField(), nullptr);
}

// The button is 18 wide below a height of 22 and 22 wide from there on. At height 20 it spans 82
// to 100, the item frame 0 to 82, and the item rectangle, 3 in from the frame, 3 to 79 by 3 to 17.
TEST_F(ComboBoxes, GeometryLeavesTheButtonAtTheRight)
{
    struct Case {
        int height, button;
    } cases[] = {{20, 18}, {21, 18}, {22, 22}, {30, 22}};
    for (const Case& k : cases) {
        auto* c = new CComboBox(*owner, CRectL(0, 0, 100, k.height), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                kID_NULL, CFlags<unsigned int>(), owner->ControlFont(), 0, 0);
        EXPECT_EQ(c->GetPopupRect(), CRectL(100 - k.button, 0, 100, k.height));
        EXPECT_EQ(c->GetItemFrame(), CRectL(0, 0, 100 - k.button, k.height));
        EXPECT_EQ(c->GetItemRect(), CRectL(3, 3, 100 - k.button - 3, k.height - 3));
        // A maximum of 0 passed to the constructor stands for the default of 32 rows.
        EXPECT_EQ(c->GetMaxItems(), 32);
    }
}

// The default width is measured from a fixed sample text, not from the items, so the single short
// item "a" has no influence on it.
TEST_F(ComboBoxes, TheDefaultSizeFitsToDoAndTheListWidthNeverShrinks)
{
    CComboBox& c = Make(false, {"a"});
    CSystemPort& port = *c.GetContext();
    const CRectL frame = ThemeFrameSize(2);
    const int chrome = frame.left + frame.right + CScrollBar::DefaultThickness() + 23;
    EXPECT_EQ(c.GetDefaultSize().h, chrome + port.StringWidth(CString("To Do"), c.Font(), CFlags<unsigned int>(1)));
    const CString wide("a rather long item text");
    c.AppendTextItem(wide, true, false);
    // The list width allows for the scroll bar twice, where the default size counts it once.
    const int width = 23 + frame.left + frame.right + 2 * CScrollBar::DefaultThickness()
        + port.StringWidth(wide, c.Font(), CFlags<unsigned int>(1));
    EXPECT_EQ(c.GetListWidth(), width);
    // The widest item goes, then all the others, and the width must stay as it was; it grows with
    // new items but isn't worked out afresh on removal.
    c.RemoveItem(2, true, false);
    EXPECT_EQ(c.GetListWidth(), width);
    c.RemoveAllItems(true, false);
    EXPECT_EQ(c.GetListWidth(), width);
}

// The row count is capped first, then the height. 3 items give 42, 100 items capped at 32 rows
// give 448, and 100 rows would need 1400, so the desktop's height less 50 takes over.
TEST_F(ComboBoxes, TheListShowsAtMostMaxItemsRowsWithinTheDesktop)
{
    struct Case {
        int items, maxItems, height;
    };
    CRectL desk;
    CDesktop::Get(true)->GetDeskBounds(desk);
    const Case cases[] = {{3, 32, 3 * 14}, {100, 32, 32 * 14}, {100, 100, desk.bottom - desk.top - 50}};
    for (const Case& k : cases) {
        std::vector<std::string> texts(std::size_t(k.items), "item");
        CComboBox& c = Make(false, texts, CObjID("test/combo"), k.maxItems);
        CComboPopdown popdown(c);
        const CPointL size = popdown.PopupSize();
        EXPECT_EQ(size.v, k.height) << k.items << " " << k.maxItems;
        // The list is never narrower than the box itself, which is 140 wide.
        EXPECT_EQ(size.h, std::max(c.GetListWidth(), 140));
    }
}

TEST_F(ComboBoxes, OnADesktopTooSmallForAnyRowTheListKeepsOne)
{
    // The screen set-up is shared by the whole program, so the real one is kept to be put back.
    const Native::ScreenInfo saved = Native::Screens::Main();
    Native::ScreenInfo tiny = saved;
    tiny.frame.size.height = 60;
    tiny.visibleFrame = tiny.frame;
    Native::Headless::SetScreens({tiny});
    CDesktop::Get(true)->UpdateMonitors();
    CRectL desk;
    CDesktop::Get(true)->GetDeskBounds(desk);
    CComboBox& c = Make(false, {"a", "b", "c"});
    CComboPopdown popdown(c);
    // The size must be taken while the tiny screen is in force. The screen is restored before the
    // assertions, so a failure can't leave later tests on a desktop 60 high.
    const int height = popdown.PopupSize().v;
    Native::Headless::SetScreens({saved});
    CDesktop::Get(true)->UpdateMonitors();
    // Confirms the premise: the desktop less its margin of 50 has no room for a row of 14.
    ASSERT_LT(desk.bottom - desk.top, 50 + 14);
    EXPECT_EQ(height, 14);
}

// With nothing to show, a press doesn't even create the popdown, so the pointer stays null.
TEST_F(ComboBoxes, AClickWithoutItemsNeverOpensTheList)
{
    CComboBox& c = Make(false, {});
    Press(c, false, {});
    EXPECT_EQ(c.GetPopdown(), nullptr);
    EXPECT_FALSE(c.IsListDropped());
}

// Row 2 is station 3. By the time Press returns, the list has opened, followed the drag and closed
// again.
TEST_F(ComboBoxes, PressDragAndReleaseChoosesTheRowUnderTheMouse)
{
    CComboBox& c = Make(false, {"a", "b", "c", "d"});
    c.SetStation(1, false);
    Press(c, true, {Row(c, 2)});
    // The popdown object outlives its closing, so a pointer that isn't null doesn't mean an open
    // list; IsOpen answers that.
    ASSERT_NE(c.GetPopdown(), nullptr);
    EXPECT_FALSE(c.GetPopdown()->IsOpen());
    EXPECT_FALSE(c.IsListDropped());
    EXPECT_EQ(c.GetStation(), 3u);
    // The row under the mouse at once with 7; the choice posted with 2.
    EXPECT_EQ(owner->heard, (std::vector<Heard>{{7, true, 3, 1, 1}}));
    RunEvents();
    EXPECT_EQ(owner->heard.back(), (Heard{2, true, 3, 1, 1}));
}

// Row 1 is the divider and row 2 the disabled b. Releasing there counts as no choice, so station 4
// stays.
TEST_F(ComboBoxes, ReleasingOverADividerOrDisabledRowKeepsTheStartingChoice)
{
    for (int row : {1, 2}) {
        CComboBox& c = Make(false, {"a", "-", "!b", "c"});
        c.SetStation(4, false);
        owner->heard.clear();
        Press(c, true, {Row(c, row)});
        EXPECT_EQ(c.GetStation(), 4u) << row;
        // Runs posted messages first, so the check for silence covers those as well as the ones
        // sent directly.
        RunEvents();
        EXPECT_TRUE(owner->heard.empty()) << row;
        c.DestructPane();
        delete &c;
    }
}

// Follows one open list through key moves and a cancel. The start value in its messages stays at
// the opening station 2, while the old value follows the last step.
TEST_F(ComboBoxes, AQuickClickLeavesTheListOpenOnTheCurrentChoice)
{
    CComboBox& c = Make(false, {"a", "b", "c"});
    c.SetStation(2, false);
    Press(c, false, {});
    ASSERT_NE(c.GetPopdown(), nullptr);
    EXPECT_TRUE(c.GetPopdown()->IsOpen());
    EXPECT_TRUE(c.IsListDropped());
    EXPECT_EQ(c.GetStation(), 2u);
    CComboSheet* sheet = c.GetPopdown()->GetSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetCellCount(), 3);
    EXPECT_FALSE(sheet->HasEntered());
    // Outside the list before the mouse was ever in it: no scrolling.
    EXPECT_FALSE(sheet->IsAutoScrollLocation(CPointD(-5, -5), nullptr));
    // The keyboard moves the highlight on the open list, posting 7.
    EXPECT_TRUE(sheet->HandleKeyboard(KeyDown(133)));
    EXPECT_EQ(c.GetStation(), 3u);
    // From station 3 this key goes straight to 1 and not to its neighbour 2.
    EXPECT_TRUE(sheet->HandleKeyboard(KeyDown(132)));
    EXPECT_EQ(c.GetStation(), 1u);
    // The station has already changed twice, but the owner hears of it only once the posted
    // messages run.
    RunEvents();
    EXPECT_EQ(owner->heard, (std::vector<Heard>{{7, true, 3, 2, 2}, {7, true, 1, 3, 2}}));
    // Cancel restores the opening choice with 7 and closes the list.
    owner->heard.clear();
    // Native key 53 with character 27 is Escape. The choice goes from 1 back to 2, hence a value
    // of 2, an old value of 1 and a start of 2.
    EXPECT_TRUE(
        sheet->HandleKeyboard(CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(53, 27), CKeyboardMod(), CSystemTime(0))));
    EXPECT_FALSE(c.GetPopdown()->IsOpen());
    EXPECT_FALSE(c.IsListDropped());
    RunEvents();
    EXPECT_EQ(c.GetStation(), 2u);
    EXPECT_EQ(owner->heard, (std::vector<Heard>{{7, true, 2, 1, 2}}));
}

// Key 36 with character 13 is Return. The station is still the one the list opened with, so
// accepting it has nothing to report.
TEST_F(ComboBoxes, OKWithoutAChangeClosesTheListSilently)
{
    CComboBox& c = Make(false, {"a", "b"});
    c.SetStation(1, false);
    Press(c, false, {});
    ASSERT_TRUE(c.GetPopdown()->IsOpen());
    CComboSheet* sheet = c.GetPopdown()->GetSheet();
    EXPECT_TRUE(
        sheet->HandleKeyboard(CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(36, 13), CKeyboardMod(), CSystemTime(0))));
    EXPECT_FALSE(c.GetPopdown()->IsOpen());
    RunEvents();
    EXPECT_TRUE(owner->heard.empty());
}

TEST_F(ComboBoxes, EscapeWhileTrackingRestoresTheOpeningChoice)
{
    CComboBox& c = Make(false, {"a", "b", "c"});
    c.SetStation(1, false);
    Press(c, false, {});
    CComboSheet* sheet = c.GetPopdown()->GetSheet();
    ASSERT_NE(sheet, nullptr);
    // Moves the choice away from the opening station 1 first; otherwise Escape would have nothing
    // to restore.
    sheet->ChangeStation(3, true, false, false);
    // A tracker made by hand lets the test call TrackKeyboard without running a mouse loop.
    CViewTracker tracker(*sheet, CFlags<unsigned int>(2u), nullptr);
    // A result of true keeps the tracking going; Escape returns false, which ends it.
    EXPECT_TRUE(sheet->TrackKeyboard(tracker, KeyDown(0x84)));
    EXPECT_FALSE(sheet->TrackKeyboard(
        tracker, CKeyboardMessage(kMsg_KeyChar, CKeyboardKey(53, 27), CKeyboardMod(), CSystemTime(0))));
    EXPECT_EQ(c.GetStation(), 1u);
    EXPECT_TRUE(c.GetPopdown()->IsClosing());
    RunEvents();
    EXPECT_EQ(owner->heard.back(), (Heard{7, true, 1, 3, 1}));
}

// At this size the button covers 132 to 150, so x = 20 falls in the text and x = 145 on the
// button.
TEST_F(ComboBoxes, AnEditableComboBoxOpensOnlyFromItsButton)
{
    CComboBox& c = Make(true, {"a", "b"});
    CPointD text(20, 20), button(145, 20);
    c.LocalToGlobal(text);
    // The release is queued ahead of the press, as in Press, so that tracking started by the click
    // can end.
    Post(Native::EventType::LeftMouseUp, text);
    Native::Event down;
    down.type = Native::EventType::LeftMouseDown;
    down.location = Screen(text);
    down.timestamp = Native::RunLoop::Main().Now();
    CMouseClick click(&down, kMsg_MouseDown);
    click.SetPosition(CPointD(20, 20));
    c.Click(click);
    app->DiscardEvents(Native::kAnyEvent);
    EXPECT_EQ(c.GetPopdown(), nullptr);
    click.SetPosition(CPointD(145, 20));
    Post(Native::EventType::LeftMouseUp, button);
    c.Click(click);
    app->DiscardEvents(Native::kAnyEvent);
    ASSERT_NE(c.GetPopdown(), nullptr);
    EXPECT_TRUE(c.IsListDropped());
}

// The focus functions take no argument and look at the current focus, so a box has to become the
// bullseye before it is asked about. Both kinds take part in Enter handling, but only the editable
// one accepts text.
TEST_F(ComboBoxes, FocusTestsKnowTheComboBox)
{
    CComboBox& list = Make(false, {"a"});
    ASSERT_TRUE(list.BecomeBullseye(false));
    EXPECT_TRUE(EnterSurrenderHasFocus());
    EXPECT_FALSE(TextInputHasFocus());
    CComboBox& editable = Make(true, {"a"});
    ASSERT_TRUE(editable.BecomeBullseye(false));
    EXPECT_TRUE(EnterSurrenderHasFocus());
    EXPECT_TRUE(TextInputHasFocus());
}

// The layout's max_items of 0 turns into 32, as with the constructor. kPassTab is set although the
// layout doesn't mention it.
TEST_F(ComboBoxes, LayoutsBuildAComboBoxWithItsOptions)
{
    CExpressView ev;
    std::unique_ptr<CPane> pane(ev.MakePane("CComboBox(left: 0, top: 0, width: 120, height: 22, combo_editable: true, "
                                            "max_items: 0, max_characters: 12);",
                                            *owner));
    auto* c = dynamic_cast<CComboBox*>(pane.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsEditable());
    EXPECT_EQ(c->GetMaxItems(), 32);
    EXPECT_EQ(c->GetMaxCharacters(), 12);
    EXPECT_EQ(c->GetComboFlags(), unsigned(kCombo_Editable) | unsigned(CComboBox::kPassTab));
    EXPECT_EQ(c->GetEditField()->ID(), kID_ComboBoxEdit);
}

} // namespace
