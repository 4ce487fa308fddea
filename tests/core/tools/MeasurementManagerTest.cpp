/*
 * Checks how the manager orders, reads and owns measurements, and how the removal deed hands them
 * back and forth. Selected measurements come first in hit test order, and the active length is
 * read from the head of that order. A measurement that leaves the document is still owned by
 * someone: by the manager when its plane is removed, by the deed when the deed removed it, or by
 * the caller who took it back. A small listener records the messages sent, which shows which path
 * a change took.
 */
#include "core/tools/MeasurementManager.h"

#include "core/tools/Measurement.h"
#include "core/tools/RemoveMeasurementDeed.h"
#include "support/MeasurementScene.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tavolin;
using support::MeasurementScene;

// Gives the elements in the manager's own order, without moving selected ones to the front, so the
// tests can see where an undo puts them. The downcast relies on this manager holding nothing but
// measurements.
std::list<Measurement*> Enabled(MeasurementManager const& m)
{
    std::list<Measurement*> out;
    for (Selectable* e : m.GetElements()) {
        out.push_back(static_cast<Measurement*>(e));
    }
    return out;
}

class MeasurementLog : public Listener<AddMeasurementMessage const&>,
                       public Listener<RemoveMeasurementMessage const&>,
                       public Listener<EnableMeasurementMessage const&> {
public:
    // Records from here on. The tests create it after their Add calls so that those do not show up
    // in the log.
    explicit MeasurementLog(MeasurementManager& m)
    {
        m.RegisterForAddMeasurement(this);
        m.RegisterForRemoveMeasurement(this);
        m.RegisterForMeasurementEnable(this);
    }
    void ListenToMessage(AddMeasurementMessage const& m) override { Log("add", m.measurements->size()); }
    void ListenToMessage(RemoveMeasurementMessage const& m) override { Log("remove", m.measurements->size()); }
    void ListenToMessage(EnableMeasurementMessage const& m) override { Log("enable", m.measurements->size()); }
    // The parentheses matter: they build a std::string first. Without them the expression would
    // try to add two character pointers, which does not compile.
    void Log(char const* what, std::size_t n) { log.push_back(what + (" " + std::to_string(n))); }
    std::vector<std::string> log;
};

TEST(MeasurementManager, HitTestOrderPutsSelectedMeasurementsFirst)
{
    MeasurementScene s;
    Measurement* const m1 = s.Add({0, 560}, {40, 560});
    Measurement* const m2 = s.Add({0, 540}, {40, 540});
    Measurement* const m3 = s.Add({0, 520}, {40, 520});
    struct Case {
        char const* what;
        std::list<Selectable*> selected;
        std::list<Measurement*> expected;
    };
    // The selected part and the rest both keep the order of adding. In the last case m3 is passed
    // before m1, and m1 still comes first.
    Case const cases[] = {
        {"one of three", {m2}, {m2, m1, m3}},
        {"none keeps the order they were added in", {}, {m1, m2, m3}},
        {"two keep their own order", {m3, m1}, {m1, m3, m2}},
    };
    for (Case const& c : cases) {
        // Select replaces the earlier selection, so the cases can follow one another in the same
        // scene, and an empty list clears it.
        s.Measures().Select(c.selected);
        EXPECT_EQ(s.Measures().GetHitTestOrderedList(), c.expected) << c.what;
    }
}

TEST(MeasurementManager, ActiveLengthReadsTheFirstMeasurementInHitTestOrder)
{
    MeasurementScene s;
    // Values outside the valid range, so the checks below show that the call writes the limits
    // even with nothing to read.
    int minimum = -5;
    int maximum = -5;
    EXPECT_EQ(s.Measures().GetActiveLength(minimum, maximum), 1.0) << "nothing to read";
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 999);

    Measurement* const m1 = s.Add({0, 560}, {40, 520});
    Measurement* const m2 = s.Add({10, 500}, {-60, 480});
    Measurement* const m3 = s.Add({-10, 580}, {30, 590});
    s.Measures().Select({m2, m3});
    EXPECT_DOUBLE_EQ(s.Measures().GetActiveLength(minimum, maximum), s.LengthOf(*m2));
    // With nothing selected the first measurement added is read, so calibration still has a
    // target.
    s.Measures().DeselectAll();
    EXPECT_DOUBLE_EQ(s.Measures().GetActiveLength(minimum, maximum), s.LengthOf(*m1));

    // A plane whose vanishing points leave the centre of projection outside
    // their span cannot be measured.
    MeasurementScene t;
    auto group = std::make_shared<SurfaceRelations>(&t.Planes(), &t.document, 30, 30, true, nullptr);
    Surface* const unmeasurable = t.AddPlane(support::MakeBox({1000, 600}, {600, 0}, {1400, 0}, 0.2), group);
    // Makes sure the plane really has no valid reading. The 1.0 expected below is the same
    // fallback as for an empty scene and would otherwise be hard to tell from a real length.
    ASSERT_FALSE(t.Reading(unmeasurable).valid);
    t.Add({1000, 590}, {1010, 580}, unmeasurable);
    EXPECT_EQ(t.Measures().GetActiveLength(minimum, maximum), 1.0);
}

TEST(MeasurementManager, MeasurementsOfADyingPlaneStayInTheManagersKeeping)
{
    MeasurementScene s;
    Measurement* const m1 = s.Add({0, 560}, {40, 520});
    Measurement* const m2 = s.Add({0, 540}, {40, 500});
    MeasurementLog log(s.Measures());
    // Both measurements go in one message, not one each. They leave the elements but are not
    // destroyed with the plane.
    s.Planes().RemoveSurface(s.plane, true);
    EXPECT_EQ(log.log, std::vector<std::string>{"remove 2"}) << "deleted while still enabled";
    EXPECT_TRUE(s.Measures().GetElements().empty());
    // Still alive (the sanitizer build sees any use after free), and deleted
    // with the manager (it sees any leak).
    Point<double> start;
    Point<double> end;
    m2->GetLocation(start, end);
    EXPECT_EQ(start, Point<double>(0, 540));

    // Taken back by a caller, it is the caller's again.
    std::list<Measurement*> taken{m1};
    // Passing false gives the measurement back to the caller, even though it was already out of
    // the elements. kept is destroyed before s, so the manager must have let go of m1 by then or
    // it would be deleted twice.
    s.Measures().RemoveMeasurements(taken, false);
    std::unique_ptr<Measurement> const kept(m1);
    EXPECT_FALSE(m1->Enabled());
}

TEST(RemoveMeasurementDeed, UndoAndRedoRemoveTheSameMeasurements)
{
    MeasurementScene s;
    Measurement* const m1 = s.Add({0, 560}, {40, 520});
    Measurement* const m2 = s.Add({0, 540}, {40, 500});
    Measurement* const m3 = s.Add({0, 520}, {40, 480});
    MeasurementLog log(s.Measures());
    // Posting a deed also runs it, as the next check shows. The deed owns m1 and m3 for as long as
    // they are removed.
    s.Undoer().PostDeed(std::make_shared<RemoveMeasurementDeed>(s.document, std::list<Measurement*>{m1, m3}));
    EXPECT_EQ(Enabled(s.Measures()), std::list<Measurement*>{m2});
    EXPECT_FALSE(m1->Enabled());
    s.Undoer().Undo();
    // Undo appends them after m2 and does not return them to their old places, so the order
    // differs from the original m1, m2, m3.
    EXPECT_EQ(Enabled(s.Measures()), (std::list<Measurement*>{m2, m1, m3}));
    s.Undoer().Redo();
    EXPECT_EQ(Enabled(s.Measures()), std::list<Measurement*>{m2});
    // Running the deed announces a change of enabled state and no removal, because undo can still
    // bring the measurements back. Undo reports an addition, and redo sends the same message as
    // the first run.
    EXPECT_EQ(log.log, std::vector<std::string>({"enable 2", "add 2", "enable 2"}));
    // The history, destroyed with the document, deletes the two it holds.
}

TEST(RemoveMeasurementDeed, ADeedThatNeverRanDeletesNothing)
{
    MeasurementScene s;
    Measurement* const m = s.Add({0, 560}, {40, 520});
    {
        // Destroyed without having run. Ownership passes to the deed only when it removes
        // something; if the destructor deleted its list regardless, the manager would be left with
        // a dangling pointer to m.
        RemoveMeasurementDeed const unused(s.document, std::list<Measurement*>{m});
    }
    EXPECT_EQ(Enabled(s.Measures()), std::list<Measurement*>{m});
}

} // namespace
