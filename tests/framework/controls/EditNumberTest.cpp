// The numeric field over the text field in a headless window: its text in the
// formats, arrows stepping with reason 3, typing reported as 4, Return pinning an
// out-of-range value with the alert naming the limits, scrubbing by points, and
// what a field without an id still sends.
#include "framework/controls/drawn/CEditNumber.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ValueModelSupport.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CProcess.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Event.h"
#include "platform/ui/TextField.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

const CFlags<unsigned int> kNone;

// Answers that it is in front whatever the headless application would say. The tests about the
// range alert keep one on the stack for their whole length, the ones expecting no alert too, so
// that a missing alert there comes from the field's rules and not from a process in the
// background.
class FrontProcess : public CProcess {
public:
    FrontProcess() : CProcess(false) {}
    bool IsFrontProcess() const override { return true; }
};

// Both character fields get the same character, even with Shift, so a test passes the character
// the field should receive and adds modifiers separately.
Native::Event Key(unsigned short code, char16_t c, unsigned mods = 0)
{
    Native::Event e;
    e.type = Native::EventType::KeyDown;
    e.keyCode = code;
    e.modifiers = mods;
    e.characters = e.charactersIgnoringModifiers = std::u16string(1, c);
    return e;
}

class EditNumber : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        // Alerts are answered here instead of shown: the text is kept and the first button is
        // returned, so Return never waits for a user. The responder holds this fixture's address,
        // which is why TearDown must remove it before the fixture goes.
        Native::Alert::SetResponder([this](const Native::Alert& a) {
            alerts.push_back(a.MessageText());
            return int(Native::kAlertFirstButtonReturn);
        });
    }
    void TearDown() override
    {
        Native::Alert::SetResponder(nullptr);
        PaneTest::TearDown();
    }
    // The last two constructor numbers are the step of 1 for a plain arrow or scrub and of 10 with
    // Shift. A null id gives a field without one.
    CEditNumber* Make(unsigned int format, int digits, double value, double minimum, double maximum,
                      const char* id = "t/number", unsigned int editOptions = kEdit_NoOptions)
    {
        return new CEditNumber(*owner, CRectL(20, 20, 120, 42), CEditString::DefaultWhiteSpace(), kNone, kNone,
                               CObjID(id), CFlags<unsigned int>(editOptions), CDrawTools::Get()->Font_UI(), kAlign_Left,
                               0, CFlags<unsigned int>(format), digits, value, minimum, maximum, 1, 10);
    }
    // A failed ASSERT here leaves this helper, not the test that called it. The log is cleared
    // afterwards so that anything sent by taking the focus does not count as the test's own.
    void Focus(CEditNumber* e)
    {
        ASSERT_TRUE(e->BecomeBullseye(true));
        Messages().clear();
    }
    // Selecting everything first makes the first character replace the old text. Each character
    // goes in as its own key press, so a text of three characters is reported three times; the
    // cast is right for plain ASCII.
    void Type(CEditNumber* e, const std::string& text)
    {
        e->SelectAll();
        for (char c : text)
            e->Field()->KeyDown(Key(0, char16_t(c)));
    }
    std::vector<int> Reasons()
    {
        std::vector<int> r;
        for (const auto& s : Messages())
            r.push_back(s.reason);
        return r;
    }
    std::vector<std::u16string> alerts;
};

TEST_F(EditNumber, ShowsItsValueInTheFormat)
{
    CEditNumber* e = Make(kNumber_Integer, 2, -2.5, -100, 100);
    EXPECT_EQ(e->GetString().GetUTF8String(), "-3");
    e->SetValue(2.4999);
    EXPECT_EQ(e->GetString().GetUTF8String(), "2");
    // The field was made with 2 digits, unused while it showed integers; they become the number of
    // places now, so 2.567 shows as "2.57".
    e->SetDecimalFormat(true);
    e->SetValue(2.567);
    EXPECT_EQ(e->GetString().GetUTF8String(), "2.57");
    // The value is pinned into the limits when stored.
    e->SetValue(500);
    EXPECT_DOUBLE_EQ(e->GetValue(), 100);
}

TEST_F(EditNumber, ArrowsStepAndReportOnlyAChange)
{
    CEditNumber* e = Make(kNumber_Integer, 0, 98, 0, 100);
    Focus(e);
    e->Field()->KeyDown(Key(126, 0xF700));
    EXPECT_DOUBLE_EQ(e->GetValue(), 99);
    // With Shift the step is 10, so 99 would become 109 and is pinned to 100. The next press
    // changes nothing and sends nothing, which leaves two reports for three presses.
    e->Field()->KeyDown(Key(126, 0xF700, Native::kShiftKey));
    EXPECT_DOUBLE_EQ(e->GetValue(), 100);
    e->Field()->KeyDown(Key(126, 0xF700));
    EXPECT_EQ(Reasons(), (std::vector<int>{3, 3}));
    EXPECT_EQ(e->GetString().GetUTF8String(), "100");
}

TEST_F(EditNumber, ReturnPinsAnOutOfRangeValueAndAlertsWithTheLimits)
{
    FrontProcess process;
    CEditNumber* e = Make(kNumber_Integer, 0, 5, 0, 100);
    Focus(e);
    Type(e, "150");
    EXPECT_EQ(Reasons(), (std::vector<int>{4, 4, 4}));
    // Drops the three typing reports, one per character, so that what Return sends can be checked
    // alone.
    Messages().clear();
    e->Field()->KeyDown(Key(36, '\r'));
    EXPECT_EQ(e->GetString().GetUTF8String(), "100");
    EXPECT_DOUBLE_EQ(e->GetValue(), 100);
    // An ASSERT, because the next line indexes the list and an empty one must end the test first.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], u"A value between 0 and 100 is\rrequired. Closest value inserted.");
    // The refused entry sends 5 but keeps the key.
    EXPECT_EQ(Reasons(), (std::vector<int>{5}));
}

TEST_F(EditNumber, NoRangeAlertOnlyPins)
{
    FrontProcess process;
    CEditNumber* e = Make(kNumber_Integer, 0, 5, 0, 100, "t/number", kEdit_NoRangeAlert);
    Focus(e);
    Type(e, "150");
    e->Field()->KeyDown(Key(36, '\r'));
    EXPECT_DOUBLE_EQ(e->GetValue(), 100);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(EditNumber, TheRangeTestCountsTheShownPlaces)
{
    FrontProcess process;
    CEditNumber* e = Make(kNumber_Decimal, 2, 0.5, 0, 1);
    Focus(e);
    // At two places 1.004 reads as 1.00 and passes without an alert, yet the stored value becomes
    // exactly 1, not 1.004. The later 1.006 reads as 1.01 and raises the single alert.
    Type(e, "1.004");
    e->Field()->KeyDown(Key(36, '\r'));
    EXPECT_TRUE(alerts.empty());
    EXPECT_DOUBLE_EQ(e->GetValue(), 1);
    Type(e, "1.006");
    e->Field()->KeyDown(Key(36, '\r'));
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(EditNumber, AScrubStepsByPointsTimesTheIncrement)
{
    CEditNumber* e = Make(kNumber_Integer, 0, 10, 0, 1000);
    Messages().clear();
    CMouseState plain, shifted;
    shifted.GetModifiers() = CKeyboardMod(CKeyboardMod::kShift);
    // The third argument is the reason: 6 opens the scrub, 7 moves it and 8 ends it.
    e->ScrubEdit(plain, 0, 6, false);
    e->ScrubEdit(plain, 3, 7, false);
    EXPECT_DOUBLE_EQ(e->GetValue(), 13);
    // Each call's points add to the current value, not to the value at the start: 13 + 3 x 10 =
    // 43, where counting from the start would give 40.
    e->ScrubEdit(shifted, 3, 7, false);
    EXPECT_DOUBLE_EQ(e->GetValue(), 43);
    e->ScrubEdit(plain, 0, 8, false);
    // The final 2 comes after the 8 here, while the drawn sliders send it before. It gives 10 as
    // the old value, so it covers the whole scrub from 10 to 43.
    EXPECT_EQ(Reasons(), (std::vector<int>{6, 7, 7, 8, 2}));
    ASSERT_EQ(Messages().size(), 5u);
    EXPECT_DOUBLE_EQ(Messages()[2].startValue, 10);
    EXPECT_DOUBLE_EQ(Messages()[4].oldValue, 10);
}

TEST_F(EditNumber, WithoutAnIdOnlyStepsAndScrubsReport)
{
    CEditNumber* e = Make(kNumber_Integer, 0, 10, 0, 1000, nullptr);
    Focus(e);
    Type(e, "12");
    // With an id the two characters would send 4 each and Return a 5; without one the same keys
    // must leave the log empty.
    e->Field()->KeyDown(Key(36, '\r'));
    EXPECT_TRUE(Reasons().empty());
    e->Field()->KeyDown(Key(126, 0xF700));
    CMouseState m;
    e->ScrubEdit(m, 0, 6, false);
    e->ScrubEdit(m, 2, 7, false);
    e->ScrubEdit(m, 0, 8, false);
    EXPECT_EQ(Reasons(), (std::vector<int>{3, 6, 7, 8, 2}));
}

} // namespace
