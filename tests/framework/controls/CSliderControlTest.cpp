/*
 * Runs the CSliderControl value model through three small subclasses that differ in their other
 * base: a messenger, nothing at all, and a pane. The setters and ChangeValue are expected to end
 * in the subclass's SetValueAndLimits, which stores all three numbers and then has CheckValues
 * order and pin them. Where there is a supervisor, the messages it recorded tell a silent set from
 * a reported change.
 */
#include "framework/controls/drawn/CSliderControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "ValueModelSupport.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;
using ValueModelSupport::Recorder;
using ValueModelSupport::Subordinate;

namespace {

// The least control: stores what it is given, checks it, and counts the updates.
class TestSlider : public Subordinate, public CSliderControl {
public:
    TestSlider(double value, double minimum, double maximum) : CSliderControl(value, minimum, maximum) {}
    // Both bases declare ID, so this override settles them on the one the messenger stores.
    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override
    {
        value_ = value;
        minimum_ = minimum;
        maximum_ = maximum;
        // Has to follow the three stores because it works on the members; called earlier it would
        // pin the old value to the old limits.
        CheckValues();
        ++updates;
    }
    int updates = 0;
};

// A model mixed into something that is no messenger.
class PlainSlider : public CSliderControl {
public:
    PlainSlider() : CSliderControl(0, 0, 10) {}
    CObjID ID() const override { return CObjID("Test/Plain"); }
    void ID(CObjID) override {}
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override
    {
        value_ = value;
        minimum_ = minimum;
        maximum_ = maximum;
        CheckValues();
    }
};

// The same control as a pane, the one kind that reports its changes.
class PaneSlider : public CPane, public CSliderControl {
public:
    explicit PaneSlider(CView& parent)
        : CPane(parent, CRectL(0, 0, 100, 12), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("Test/Slider")),
          CSliderControl(5, 0, 10)
    {}
    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override
    {
        value_ = value;
        minimum_ = minimum;
        maximum_ = maximum;
        CheckValues();
        ++updates;
    }
    int updates = 0;
};

struct SliderFixture : PaneTest {
    void SetUp() override
    {
        PaneTest::SetUp();
        // Dereferences owner, so PaneTest::SetUp has to run first.
        slider = new PaneSlider(*owner);
    }
    PaneSlider* slider = nullptr;
    std::vector<ValueModelSupport::Sent>& sent() { return Messages(); }
};

TEST(CSliderControl, ConstructorStoresUncheckedAndCheckValuesOrdersThem)
{
    TestSlider s(5, 10, 0);
    EXPECT_EQ(5.0, s.GetValue());
    EXPECT_EQ(10.0, s.GetMinimum());
    EXPECT_EQ(0.0, s.GetMaximum());
    // The minimum wins over a smaller maximum: 0 is raised to 10, the range becomes 10..10, and
    // the value 5 is pinned to 10.
    s.CheckValues();
    EXPECT_EQ(10.0, s.GetMinimum());
    EXPECT_EQ(10.0, s.GetMaximum());
    EXPECT_EQ(10.0, s.GetValue());
}

TEST(CSliderControl, CheckValuesPinsTheValueAndTakesNotANumberForTheMinimum)
{
    // Below, above and inside the limits, then not-a-number. NaN compares false with both limits,
    // so plain less-than and greater-than tests would let it through; the last row expects the
    // minimum, -2, instead.
    struct Case {
        double value, minimum, maximum, expected;
    } cases[] = {
        {-4, -2, 3, -2}, {9, -2, 3, 3}, {1.5, -2, 3, 1.5}, {std::numeric_limits<double>::quiet_NaN(), -2, 3, -2}};
    for (const Case& c : cases) {
        TestSlider s(c.value, c.minimum, c.maximum);
        s.CheckValues();
        EXPECT_EQ(c.expected, s.GetValue()) << c.value;
    }
}

TEST_F(SliderFixture, SettersGoThroughSetValueAndLimitsAndSendNothing)
{
    // From 5 in 0..10: the value becomes 7, the limits become 2..10 and then 2..8, and
    // SetLimits(1, 6) pins 7 to 6. Each call passes through SetValueAndLimits once, hence four
    // updates.
    slider->SetValue(7);
    slider->SetMinimum(2);
    slider->SetMaximum(8);
    slider->SetLimits(1, 6);
    EXPECT_EQ(4, slider->updates);
    EXPECT_EQ(6.0, slider->GetValue());
    EXPECT_EQ(1.0, slider->GetMinimum());
    EXPECT_EQ(6.0, slider->GetMaximum());
    EXPECT_TRUE(sent().empty());
}

TEST_F(SliderFixture, ChangeValueSendsReasonTwoWithNewOldAndOldAgain)
{
    slider->ChangeValue(8, false);
    ASSERT_EQ(1u, sent().size());
    const auto& m = sent()[0];
    EXPECT_EQ(CObjID("Test/Slider"), m.id);
    EXPECT_EQ(2, m.reason);
    EXPECT_TRUE(m.typed);
    EXPECT_EQ(8.0, m.value);
    EXPECT_EQ(5.0, m.oldValue);
    // A single change has no drag behind it, so the start value repeats the old one.
    EXPECT_EQ(5.0, m.startValue);
    EXPECT_EQ(static_cast<CMessenger*>(slider), m.sender);
}

TEST_F(SliderFixture, ChangeValueToTheHeldValueSendsOnlyWhenAsked)
{
    slider->ChangeValue(5, false);
    EXPECT_TRUE(sent().empty());
    // The second argument forces a message even though new and old value are both 5.
    slider->ChangeValue(5, true);
    ASSERT_EQ(1u, sent().size());
    EXPECT_EQ(2, sent()[0].reason);
    EXPECT_EQ(5.0, sent()[0].value);
    EXPECT_EQ(5.0, sent()[0].oldValue);
}

TEST_F(SliderFixture, ChangeValueBeyondTheLimitsStoresAndReportsTheLimit)
{
    // The message carries the value as stored after pinning, 10, and not the 25 that was asked
    // for.
    slider->ChangeValue(25, false);
    EXPECT_EQ(10.0, slider->GetValue());
    ASSERT_EQ(1u, sent().size());
    EXPECT_EQ(10.0, sent()[0].value);
    // Already at the maximum: pinned again to the same value, so nothing more.
    slider->ChangeValue(11, false);
    EXPECT_EQ(1u, sent().size());
}

TEST(CSliderControl, ChangeValueOfAControlThatIsNoMessengerOnlySets)
{
    PlainSlider s;
    // Even with the message forced there is nobody to send it, so the call must still store the
    // value and return.
    s.ChangeValue(4, true);
    EXPECT_EQ(4.0, s.GetValue());
}

TEST(CSliderControl, ChangeValueOfAMessengerThatIsNoPaneSendsNothing)
{
    // Declared before the slider, so it is destroyed after it and the supervisor pointer stays
    // valid.
    Recorder owner;
    TestSlider s(5, 0, 10);
    s.PlaceUnder(&owner);
    s.ChangeValue(8, true);
    EXPECT_EQ(8.0, s.GetValue());
    EXPECT_TRUE(owner.sent.empty());
}

} // namespace
