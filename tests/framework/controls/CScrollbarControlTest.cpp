/*
 * Tests the scrollbar's model: value, limits, page and increments. Setters of the first three end
 * in the virtual SetParameters, and the subclasses here pass its arguments on to StoreParameters,
 * which checks and keeps them and tells whether anything changed. One subclass counts those calls;
 * the other is a pane, used to see which changes send messages.
 */
#include "framework/controls/drawn/CScrollbarControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "ValueModelSupport.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;
using ValueModelSupport::Subordinate;

namespace {

// A bar that records what reaches its presentation.
class TestBar : public Subordinate, public CScrollbarControl {
public:
    TestBar(double value, double minimum, double maximum, double page)
        : CScrollbarControl(value, minimum, maximum, page, 1, 10)
    {}
    // The qualified name reaches the messenger's ID; a bare call would come back here.
    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    void SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page) override
    {
        // Counts each arrival, while redraws counts those that changed something stored.
        ++calls;
        if (StoreParameters(value, minimum, maximum, page))
            ++redraws;
    }
    int calls = 0;
    int redraws = 0;
};

TEST(CScrollbarControl, ConstructionRaisesAMaximumBelowTheMinimumAndPinsTheValue)
{
    // The maximum 20 lies below the minimum 50 and is raised to it, so the value 3 can only become
    // 50.
    TestBar bar(3, 50, 20, 4);
    EXPECT_EQ(50.0, bar.GetMinimum());
    EXPECT_EQ(50.0, bar.GetMaximum());
    EXPECT_EQ(50.0, bar.GetValue());
    EXPECT_EQ(4.0, bar.GetPage());
    EXPECT_EQ(1.0, bar.GetButtonInc());
    EXPECT_EQ(10.0, bar.GetPageInc());
    // The presentation is not asked at construction.
    EXPECT_EQ(0, bar.calls);
}

TEST(CScrollbarControl, EverySetterOfValueLimitsOrPageEndsInSetParameters)
{
    // Each step changes something, hence five redraws, and 30 stays inside the limits throughout,
    // so it is not pinned.
    TestBar bar(10, 0, 100, 20);
    bar.SetValue(30);
    bar.SetMinimum(5);
    bar.SetMaximum(90);
    bar.SetLimits(0, 80);
    bar.SetPage(25);
    EXPECT_EQ(5, bar.calls);
    EXPECT_EQ(5, bar.redraws);
    EXPECT_EQ(30.0, bar.GetValue());
    EXPECT_EQ(0.0, bar.GetMinimum());
    EXPECT_EQ(80.0, bar.GetMaximum());
    EXPECT_EQ(25.0, bar.GetPage());
}

TEST(CScrollbarControl, StoredValuesAgainChangeNothingVisible)
{
    TestBar bar(10, 0, 100, 20);
    // These setters still go through SetParameters, but with what is already stored.
    bar.SetPage(20);
    bar.SetValue(10);
    bar.SetLimits(0, 100);
    EXPECT_EQ(3, bar.calls);
    EXPECT_EQ(0, bar.redraws);
    // A value the check moves back to the stored one is no change either.
    bar.SetParameters(10, 0, 100, 20);
    bar.SetMaximum(100);
    EXPECT_EQ(0, bar.redraws);
}

TEST(CScrollbarControl, IncrementsAreOnlyStored)
{
    TestBar bar(10, 0, 100, 20);
    // Increments bypass SetParameters, so no call is counted.
    bar.SetButtonInc(3);
    bar.SetPageInc(40);
    EXPECT_EQ(3.0, bar.GetButtonInc());
    EXPECT_EQ(40.0, bar.GetPageInc());
    EXPECT_EQ(0, bar.calls);
}

// The bar as a pane, which reports user changes.
class PaneBar : public CPane, public CScrollbarControl {
public:
    explicit PaneBar(CView& parent)
        : CPane(parent, CRectL(0, 0, 200, 15), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("Test/Bar")),
          CScrollbarControl(10, 0, 100, 20, 1, 10)
    {}
    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    void SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page) override
    {
        // The result is dropped, as this bar counts no redraws.
        StoreParameters(value, minimum, maximum, page);
    }
};

using CScrollbarControlPane = PaneTest;

TEST_F(CScrollbarControlPane, SettersAndSetPageSendNothingButChangeValueReports)
{
    auto* bar = new PaneBar(*owner);
    bar->SetValue(40);
    bar->SetPage(20);
    bar->SetPage(30);
    EXPECT_TRUE(Messages().empty());
    // 140 is pinned to the maximum before it is reported, so the message carries 100 with 40 as
    // the old value.
    bar->ChangeValue(140, false);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(2, Messages()[0].reason);
    EXPECT_EQ(CObjID("Test/Bar"), Messages()[0].id);
    EXPECT_EQ(100.0, Messages()[0].value);
    EXPECT_EQ(40.0, Messages()[0].oldValue);
    EXPECT_EQ(40.0, Messages()[0].startValue);
    EXPECT_EQ(30.0, bar->GetPage());
    // The value is already 100, so no second message is sent.
    bar->ChangeValue(100, false);
    EXPECT_EQ(1u, Messages().size());
}

} // namespace
