// Popup lists and the switch panes they can drive, on the headless back end: what a
// pick reports, how the station follows inserted and removed items, dividers, the
// menu each popup keeps, the closed face, the focus tests, and switch panes showing
// their cases by id, by index and through a switch popup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CSwitchPane.h"
#include "framework/controls/drawn/CSwitchPopup.h"
#include "framework/controls/native/CRadioPopup.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PopupButton.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

const CFlags<unsigned int> kNone;

// Values copied out of one message, so that they can be checked after the call that delivered it
// has returned.
struct Pick {
    CObjID id;
    int reason;
    unsigned int value, oldValue, startValue;
};

// Root pane that receives what the popups report. A test reads picks to see both that a message
// came and that none did.
class Owner : public viewtest::TestContext {
public:
    Owner() : TestContext(CRectL(0, 0, 300, 200)) {}
    bool HandleValue(const CValueMessage& m) override
    {
        // Messages carrying another value type are accepted but not logged, so picks holds
        // unsigned station values alone.
        if (auto* v = dynamic_cast<const CValMsg<unsigned int>*>(&m))
            picks.push_back({m.ID(), m.GetReason(), v->GetValue(), v->GetOldValue(), v->GetStartValue()});
        return true;
    }
    std::vector<Pick> picks;
};

// Opens up SetSupervisor() so that a test can cut a popup off from the receiver of its messages
// after it was built and filled.
class Orphan : public CRadioPopup {
public:
    using CRadioPopup::CRadioPopup;
    void LoseSupervisor() { SetSupervisor(nullptr); }
};

// Fixture for popups under one Owner. Stations count from 1, with 0 for no choice, while the
// native button and its menu count from 0: station 2 is native index 1.
class RadioPopup : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<Owner>();
        root->Open();
    }
    void TearDown() override
    {
        // The chooser is shared by all menus and stays installed after a pick. Clearing it keeps
        // one test's answer from deciding a pick in the next.
        Native::Menu::SetPopupChooser(nullptr);
        root.reset();
        ViewTest::TearDown();
    }
    // The popup holds Alpha, Beta and Gamma as stations 1 to 3. Only the last append passes true,
    // and after it the native menu has all three.
    CRadioPopup* Make(const char* id, CFlags<unsigned int> options = kNone,
                      const CRectL& frame = CRectL(10, 10, 110, 32))
    {
        auto* p = new CRadioPopup(*root, frame, kNone, kNone, CObjID(id), options, CFont(), 32);
        p->AppendItem(CString("Alpha"), false, false);
        p->AppendItem(CString("Beta"), false, false);
        p->AppendItem(CString("Gamma"), true, false);
        return p;
    }
    // Shares its name with the namespace. Before :: the compiler looks only for namespaces and
    // types, so Native::PopupButton still resolves inside the function.
    static Native::PopupButton* Native(const CRadioPopup& p)
    {
        return dynamic_cast<Native::PopupButton*>(p.GetPartner());
    }
    // The user picks the item at the 0-based index.
    static int PickIndex(const CRadioPopup& p, int index)
    {
        // Replaces the user's choice with a fixed answer, where -1 means the menu was dismissed.
        // The index is captured by value because the chooser outlives this call.
        Native::Menu::SetPopupChooser([index](Native::Menu&, Native::Window&, Native::Point) { return index; });
        return Native(p)->PopUp();
    }
    std::unique_ptr<Owner> root;
};

} // namespace

TEST_F(RadioPopup, APickReportsOnlyChangesUnlessEveryPickIsAsked)
{
    CRadioPopup* p = Make("t/popup");
    p->SetStation(2, false);
    EXPECT_TRUE(root->picks.empty());
    // Index 1 is station 2, which is already set, so nothing is reported. Index 0 then moves the
    // station from 2 to 1 and yields the single message.
    PickIndex(*p, 1);
    EXPECT_TRUE(root->picks.empty());
    PickIndex(*p, 0);
    ASSERT_EQ(root->picks.size(), 1u);
    EXPECT_EQ(root->picks[0].reason, 2);
    EXPECT_EQ(root->picks[0].value, 1u);
    EXPECT_EQ(root->picks[0].oldValue, 2u);
    EXPECT_EQ(root->picks[0].startValue, 2u);
    EXPECT_EQ(p->GetStation(), 1u);

    CRadioPopup* all = Make("t/all", CFlags<unsigned int>(kRadio_ReportAll), CRectL(10, 40, 110, 62));
    all->SetStation(3, false);
    // Index 2 is the current station 3. With kRadio_ReportAll the repeat is sent, and its old and
    // new values are equal.
    PickIndex(*all, 2);
    ASSERT_EQ(root->picks.size(), 2u);
    EXPECT_EQ(root->picks[1].reason, 2);
    EXPECT_EQ(root->picks[1].value, 3u);
    EXPECT_EQ(root->picks[1].oldValue, 3u);
    // Dismissing the menu changes nothing.
    PickIndex(*all, -1);
    EXPECT_EQ(root->picks.size(), 2u);
}

TEST_F(RadioPopup, TheStationFollowsItsItemThroughInsertsAndRemovals)
{
    CRadioPopup* p = Make("t/popup");
    p->SetStation(2, false);
    // Beta moves from position 2 to 3 and the station goes with it: the selection belongs to the
    // item, not to the number. The native index becomes 2.
    p->InsertItem(CString("First"), 1, true, false);
    EXPECT_EQ(p->GetStation(), 3u);
    EXPECT_EQ(p->GetStationItem()->GetText().GetUTF8String(), "Beta");
    EXPECT_EQ(Native(*p)->IndexOfSelectedItem(), 2);
    EXPECT_EQ(Native(*p)->NumberOfItems(), 4);
    // After the station it stays put.
    p->InsertItem(CString("Last"), 99, true, false);
    EXPECT_EQ(p->GetStation(), 3u);
    // Position 99 was taken as the end. The list now reads First, Alpha, Beta, Gamma, Last.
    EXPECT_EQ(p->GetItemText(5).GetUTF8String(), "Last");
    // Removing the selected item selects the one before it.
    p->RemoveItem(3, true, false);
    // Beta was at 3, so the station drops to 2, which is Alpha; Gamma closes the gap.
    EXPECT_EQ(p->GetStation(), 2u);
    EXPECT_EQ(p->GetStationItem()->GetText().GetUTF8String(), "Alpha");
    EXPECT_EQ(Native(*p)->NumberOfItems(), 4);
    p->RemoveAllItems(true, false);
    EXPECT_EQ(p->GetStation(), 0u);
    EXPECT_EQ(Native(*p)->NumberOfItems(), 0);
    // Removing from an empty list is ignored, and the count stays 0 instead of wrapping round.
    p->RemoveItem(1, true, false);
    EXPECT_EQ(p->ItemCount(), 0u);
}

TEST_F(RadioPopup, SetStationIsCappedAtTheItemCountAndSendsNothing)
{
    CRadioPopup* p = Make("t/popup");
    p->SetStation(10, false);
    EXPECT_EQ(p->GetStation(), 3u);
    EXPECT_EQ(Native(*p)->IndexOfSelectedItem(), 2);
    p->SetStation(0, false);
    EXPECT_EQ(p->GetStation(), 0u);
    // The native button shows index 0 for station 0 as well as for station 1. Only GetStation(),
    // or a null station item, tells that nothing is chosen.
    EXPECT_EQ(Native(*p)->IndexOfSelectedItem(), 0);
    EXPECT_EQ(p->GetStationItem(), nullptr);
    EXPECT_TRUE(root->picks.empty());
}

TEST_F(RadioPopup, ADividerNeverBecomesSelectable)
{
    CRadioPopup* p = Make("t/popup");
    p->InsertDivider(2, true, false);
    EXPECT_TRUE(p->IsItemDivider(2));
    EXPECT_FALSE(p->IsItemEnabled(2));
    // The enabled flag is stored even for a divider, but being selectable also requires that the
    // item is no divider. Code that offers choices has to ask IsItemSelectable().
    p->SetItemEnabled(2, true, false);
    EXPECT_TRUE(p->IsItemEnabled(2));
    EXPECT_FALSE(p->IsItemSelectable(2));
    EXPECT_TRUE(Native(*p)->GetMenu().ItemAtIndex(1)->IsSeparator());
    p->AppendTextItem(CString("Off"), nullptr, false, true, false);
    // The items are Alpha, divider, Beta, Gamma, Off, so position 5 is native index 4. The
    // disabled state reaches the native item, and enabling it later does too.
    EXPECT_FALSE(Native(*p)->GetMenu().ItemAtIndex(4)->IsEnabled());
    p->SetItemEnabled(5, true, false);
    EXPECT_TRUE(Native(*p)->GetMenu().ItemAtIndex(4)->IsEnabled());
    // Out of range: false, empty or null, and ignored.
    EXPECT_FALSE(p->IsItemSelectable(0));
    // Both ends are tried: 0 lies below the first position, 99 beyond the five items.
    EXPECT_FALSE(p->IsItemEnabled(99));
    EXPECT_EQ(p->GetItemText(99).Count(), 0u);
    p->SetItemText(99, CString("x"), false);
    EXPECT_EQ(p->GetItemData(0), nullptr);
}

TEST_F(RadioPopup, WithoutAnIdOrASupervisorAPickSendsNothing)
{
    CRadioPopup* anonymous = Make("");
    PickIndex(*anonymous, 1);
    // The pick still moves the station to 2; only the message is left out.
    EXPECT_EQ(anonymous->GetStation(), 2u);
    auto* orphan = new Orphan(*root, CRectL(10, 40, 110, 62), kNone, kNone, CObjID("t/orphan"), CFont());
    orphan->AppendItem(CString("One"), false, false);
    orphan->AppendItem(CString("Two"), true, false);
    // Called after the items are in, so that just the pick runs without a supervisor.
    orphan->LoseSupervisor();
    PickIndex(*orphan, 1);
    EXPECT_EQ(orphan->GetStation(), 2u);
    EXPECT_TRUE(root->picks.empty());
}

TEST_F(RadioPopup, TwoPopupsWithOneIdKeepTheirOwnItems)
{
    CRadioPopup* first = Make("t/same");
    auto* second = new CRadioPopup(*root, CRectL(10, 40, 110, 62), kNone, kNone, CObjID("t/same"), CFont());
    second->AppendItem(CString("Only"), true, false);
    EXPECT_EQ(Native(*first)->NumberOfItems(), 3);
    EXPECT_EQ(Native(*second)->NumberOfItems(), 1);
    // Compares the addresses: a shared id must not lead to a shared menu. Otherwise filling one
    // popup would change the other, and deleting the first would take the second's items away.
    EXPECT_NE(&Native(*first)->GetMenu(), &Native(*second)->GetMenu());
    delete first;
    EXPECT_EQ(Native(*second)->NumberOfItems(), 1);
    PickIndex(*second, 0);
    EXPECT_EQ(second->GetStation(), 1u);
}

TEST_F(RadioPopup, TheMenuNameSpellsTheIdInLetters)
{
    // One letter per hex digit, highest digit first, from A for 0 to P for 15: 1, 2, 3, 4 become
    // B, C, D, E and A, B, C, D become K, L, M, N. Leading zeros are kept, so the name has eight
    // letters after the prefix.
    EXPECT_EQ(CRadioPopup::MenuName(CObjID::FromValue(0x1234ABCDu)).GetUTF8String(), "kalvexradiopopup_BCDEKLMN");
    EXPECT_EQ(CRadioPopup::MenuName(CObjID()).GetUTF8String(), "kalvexradiopopup_AAAAAAAA");
}

TEST_F(RadioPopup, TheClosedFaceShowsTheStationsTextTrimmedAtItsEnd)
{
    CRadioPopup* p = Make("t/popup", kNone, CRectL(0, 0, 84, 26));
    p->SetItemText(2, CString("A very long choice that cannot fit"), false);
    // Draws the closed face for a station on a fresh surface. The native control measures 80 by 22
    // inside a frame of 84 by 26.
    auto render = [&](unsigned int station) {
        p->SetStation(station, false);
        auto surface = Native::GraphicsContext::MakeSurface(80, 22, 1.0, true);
        Native(*p)->Draw(*surface, Native(*p)->Bounds());
        return surface;
    };
    // Station 0 draws no item text, so this picture is the baseline: what differs from it in the
    // other one is the text.
    auto empty = render(0);
    auto full = render(2);
    // The control is 80 wide: text from 10 to 65; beyond it only the arrow part.
    int differing = 0;
    for (int x = 10; x < 65; ++x)
        for (int y = 0; y < 22; ++y)
            differing += (full->PixelAt(x, y) != empty->PixelAt(x, y));
    // The text area has 55 by 22 = 1210 pixels. The low limit proves that text was drawn without
    // depending on the exact glyph shapes.
    EXPECT_GT(differing, 20);
    // Text that was not trimmed would run into these columns and change them.
    for (int x = 65; x < 80; ++x)
        for (int y = 0; y < 22; ++y)
            ASSERT_EQ(full->PixelAt(x, y), empty->PixelAt(x, y)) << x << "," << y;
}

TEST_F(RadioPopup, FocusedItCountsForEnterButNotForTextInput)
{
    auto* p = new CRadioPopup(*root, CRectL(10, 10, 110, 32), CFlags<unsigned int>(kView_Target | kView_Bullseye),
                              kNone, CObjID("t/focus"), CFont());
    // A click leaves the focus where it was, but code can still give it to the popup, as the next
    // line does.
    EXPECT_TRUE(p->NoFocusOnClick());
    ASSERT_TRUE(p->BecomeBullseye(true));
    EXPECT_TRUE(EnterSurrenderHasFocus());
    EXPECT_FALSE(TextInputHasFocus());
}

TEST_F(RadioPopup, BuildsFromALayoutWithItsOptions)
{
    CExpressView ev;
    // The pane is owned here and deleted before TearDown() destroys the root it was built in.
    std::unique_ptr<CPane> pane(
        ev.MakePane("CRadioPopup(view_id: 't/lay', radio_report_all: true, max_items: 0);", *root));
    auto* p = dynamic_cast<CRadioPopup*>(pane.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetRadioOptions().Value(), unsigned(kRadio_ReportAll));
    // A maximum of 0 in the layout doesn't mean an empty list; it falls back to 32.
    EXPECT_EQ(p->GetMaxItems(), 32);
    CFontMetrics m;
    root->FontMetrics(p->GetFont(), m);
    // Line height plus 6, and 2 more for fonts above size 11. A line of 15 at size 12 gives 23,
    // and the measured pane is 1 higher, 24. The measured layout names no font either, so the font
    // of p applies.
    const int height = m.ascent + m.descent + m.leading + 6 + (p->GetFont().GetSize() > 11 ? 2 : 0);
    const CPointL measured = ev.MeasurePane("CRadioPopup();", *root);
    EXPECT_EQ(measured.h, 14 + 32);
    EXPECT_EQ(measured.v, height + 1);
}

// Switch panes.

class SwitchPane : public RadioPopup {
protected:
    // Builds three cases, with a plain pane between the first and the second. The cases b and b2
    // share one id on purpose, so a lookup by id and one by index can give different results.
    CSwitchPane* MakeSwitch(const char* id = "t/switch")
    {
        auto* s = new CSwitchPane(*root, CRectL(0, 100, 200, 200), kNone, kNone, CObjID(id), kID_NULL);
        a = new CCasePane(*s, CRectL(0, 0, 200, 100), kNone, kNone, CObjID("t/a"), CString("First"));
        // Must not be counted as a case: with it, b would have index 3 instead of the 2 that the
        // tests expect.
        other = new CPane(*s, CRectL(0, 0, 10, 10), kNone, kNone, CObjID("t/plain"));
        b = new CCasePane(*s, CRectL(0, 0, 200, 100), kNone, kNone, CObjID("t/b"), CString("Second"));
        b2 = new CCasePane(*s, CRectL(0, 0, 200, 100), kNone, kNone, CObjID("t/b"), CString("Again"));
        return s;
    }
    CCasePane *a = nullptr, *b = nullptr, *b2 = nullptr;
    CPane* other = nullptr;
};

TEST_F(SwitchPane, CasesWithOneIdAllShowAndOtherChildrenAreLeftAlone)
{
    CSwitchPane* s = MakeSwitch();
    EXPECT_TRUE(s->IsTargetView());
    EXPECT_EQ(s->GetCaseCount(), 3u);
    s->SetCaseID(CObjID("t/b"));
    EXPECT_TRUE(b->IsShown());
    EXPECT_TRUE(b2->IsShown());
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(other->IsShown());
    // Although both panes with this id are shown, the lookups settle on the first of them, index
    // 2.
    EXPECT_EQ(s->GetCaseByID(CObjID("t/b")), b);
    EXPECT_EQ(s->CaseIDToIndex(CObjID("t/b")), 2u);
    EXPECT_EQ(s->GetCaseIndex(), 2u);
    EXPECT_EQ(s->GetCasePane(), b);
    s->SetCaseIndex(3);
    EXPECT_TRUE(b2->IsShown());
    // An index names exactly one case, so the twin with the same id is hidden now, while the
    // current id remains t/b.
    EXPECT_FALSE(b->IsShown());
    EXPECT_EQ(s->GetCaseID(), CObjID("t/b"));
    // An id no case carries, index 0 and one past the end hide every case.
    struct Step {
        bool byIndex;
        unsigned int index;
        const char* id;
    } steps[] = {{false, 0, "t/none"}, {true, 0, ""}, {true, 4, ""}};
    for (const Step& st : steps) {
        // Starts each step with a visible case, so that hiding is a real change and not left over
        // from the step before.
        s->SetCaseIndex(1);
        if (st.byIndex)
            s->SetCaseIndex(st.index);
        else
            s->SetCaseID(CObjID(st.id));
        EXPECT_FALSE(a->IsShown() || b->IsShown() || b2->IsShown()) << st.index << st.id;
        // An id that matches no case is not remembered; the switch reports the null id, the same
        // as for an index out of range.
        EXPECT_EQ(s->GetCaseID(), kID_NULL);
        EXPECT_TRUE(other->IsShown());
    }
    EXPECT_EQ(s->CaseIndexToID(1), CObjID("t/a"));
    EXPECT_EQ(s->CaseIndexToID(9), kID_NULL);
    EXPECT_EQ(s->GetCaseByPosition(0), nullptr);
    EXPECT_EQ(a->Title().GetUTF8String(), "First");
}

TEST_F(SwitchPane, WithoutCasesEveryLookupIsEmpty)
{
    // Asks for an initial case although the switch has no children. Initialising must cope with
    // that, and the lookups then give null or the null id.
    auto* s = new CSwitchPane(*root, CRectL(0, 0, 50, 50), kNone, kNone, CObjID("t/empty"), CObjID("t/a"));
    s->InitializeHierarchy();
    EXPECT_EQ(s->GetCaseCount(), 0u);
    EXPECT_EQ(s->GetCaseByIndex(1), nullptr);
    EXPECT_EQ(s->GetCasePane(), nullptr);
    s->SetCaseID(CObjID("t/a"));
    EXPECT_EQ(s->GetCaseID(), kID_NULL);
}

TEST_F(SwitchPane, ALayoutsCaseShowsOnceTheTreeIsInitialised)
{
    CExpressView ev;
    std::unique_ptr<CPane> pane(ev.MakePane("CSwitchPane(view_id: 't/lsw', case_id: 't/lb', width: 100, height: 50) {"
                                            " CCasePane(view_id: 't/la', title: 'One', width: 100, height: 50);"
                                            " CCasePane(view_id: 't/lb', title: 'Two', width: 100, height: 50); }",
                                            *root));
    auto* s = dynamic_cast<CSwitchPane*>(pane.get());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetCaseCount(), 2u);
    // Applies the case_id from the layout. The cases can already be counted before this call, but
    // which of them is shown is checked only after it.
    s->InitializeHierarchy();
    EXPECT_FALSE(s->GetCaseByIndex(1)->IsShown());
    EXPECT_TRUE(s->GetCaseByIndex(2)->IsShown());
    EXPECT_EQ(s->GetCaseByIndex(2)->Title().GetUTF8String(), "Two");
}

TEST_F(SwitchPane, APopupPickShowsTheCaseAndReportsItOnce)
{
    CSwitchPane* s = MakeSwitch();
    s->SetCaseID(CObjID("t/a"));
    auto* popup =
        new CSwitchPopup(*root, CRectL(10, 10, 110, 32), kNone, kNone, CObjID("t/swpop"), CFont(), CObjID("t/switch"));
    // Finds the switch by its id and fills the list from the case titles. The plain child gets no
    // item, so there are 3, and the station starts at 1 because case t/a was set beforehand.
    popup->InitializeHierarchy();
    ASSERT_EQ(popup->ItemCount(), 3u);
    EXPECT_EQ(popup->GetItemText(2).GetUTF8String(), "Second");
    EXPECT_EQ(popup->GetStation(), 1u);
    PickIndex(*popup, 2);
    // Native index 2 is station 3 and thus the third case. Going by id would have been ambiguous
    // here, since t/b belongs to two cases.
    EXPECT_TRUE(b2->IsShown());
    EXPECT_FALSE(a->IsShown());
    ASSERT_EQ(root->picks.size(), 1u);
    EXPECT_EQ(root->picks[0].value, 3u);
    EXPECT_EQ(root->picks[0].oldValue, 1u);
    // A direct change shows in the popup only once it is told.
    s->SetCaseID(CObjID("t/a"));
    // The popup doesn't watch the switch. After a change made directly on the switch,
    // UpdateSwitchMenu() has to be called or the station stays at the old case.
    EXPECT_EQ(popup->GetStation(), 3u);
    popup->UpdateSwitchMenu();
    EXPECT_EQ(popup->GetStation(), 1u);
    // Going through the popup keeps both in step: the case is shown and the station follows,
    // without a message to the owner.
    popup->SetCaseIndex(2);
    EXPECT_TRUE(b->IsShown());
    EXPECT_EQ(popup->GetStation(), 2u);
    EXPECT_EQ(popup->GetCaseID(), CObjID("t/b"));
    EXPECT_EQ(root->picks.size(), 1u);
}

TEST_F(SwitchPane, ARepeatedPickSendsNothingEvenWithReportAll)
{
    CSwitchPane* s = MakeSwitch();
    s->SetCaseIndex(2);
    CExpressView ev;
    std::unique_ptr<CPane> pane(
        ev.MakePane("CSwitchPopup(view_id: 't/rep', switch_id: 't/switch', radio_report_all: true);", *root));
    auto* popup = dynamic_cast<CSwitchPopup*>(pane.get());
    ASSERT_NE(popup, nullptr);
    popup->InitializeHierarchy();
    EXPECT_EQ(popup->GetStation(), 2u);
    // Index 1 is the station 2 already shown. A plain popup with the same option would report this
    // pick; the switch popup sends nothing when the case stays the same.
    PickIndex(*popup, 1);
    EXPECT_TRUE(root->picks.empty());
    EXPECT_TRUE(b->IsShown());
}

TEST_F(SwitchPane, APopupNamingNothingHasNoItems)
{
    // Puts a real switch in the tree, so an id that fails to match must not make the popup settle
    // for this one.
    MakeSwitch();
    auto* plain = new CPane(*root, CRectL(0, 0, 5, 5), kNone, kNone, CObjID("t/notaswitch"));
    (void)plain;
    // The ids cover a view that doesn't exist, a view that is no switch pane, and an empty name.
    // All three leave the popup without a switch.
    for (const char* id : {"t/nothing", "t/notaswitch", ""}) {
        auto* popup =
            new CSwitchPopup(*root, CRectL(10, 10, 110, 32), kNone, kNone, CObjID("t/lost"), CFont(), CObjID(id));
        popup->InitializeHierarchy();
        EXPECT_EQ(popup->ItemCount(), 0u) << id;
        EXPECT_EQ(popup->GetStation(), 0u);
        EXPECT_EQ(popup->GetCaseID(), kID_NULL);
        EXPECT_EQ(popup->GetSwitchPane(), nullptr);
        // The chooser answers 0, but the menu has no item to pick, so the result is the same as
        // for a dismissed menu.
        EXPECT_EQ(PickIndex(*popup, 0), -1);
        // Every pass uses the same popup id, so the old popup goes before the next one is made.
        delete popup;
    }
    EXPECT_TRUE(root->picks.empty());
}
