/*
 * Checks the plane and measurement managers of a real Document by the messages they send and by
 * who owns what afterwards. Listeners turn each message into a short string, so one comparison
 * covers which messages came, how many and in which order. A log hears nothing from before its
 * construction, so each test creates it at the point where its expected list begins. Ownership
 * passes back and forth through the remove calls, and the tests hold planes taken out without
 * deletion in a unique_ptr.
 */
#include "core/tools/SurfacesModeManager.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tavolin;
using support::MakeBox;

// Hears every plane message of the manager, in one log.
class PlaneLog : public Listener<AddSurfaceMessage const&>,
                 public Listener<RemoveSurfaceMessage const&>,
                 public Listener<SurfaceSelectionMessage const&>,
                 public Listener<SurfaceBornMessage const&>,
                 public Listener<SurfaceDiedMessage const&>,
                 public Listener<SurfaceEnableMessage const&> {
public:
    // Registers once per message type, since each is a separate Listener base with its own
    // registration call.
    explicit PlaneLog(SurfacesModeManager& m)
    {
        m.RegisterForAddSurface(this);
        m.RegisterForRemoveSurface(this);
        m.RegisterForSurfaceSelection(this);
        m.RegisterForSurfaceBorn(this);
        m.RegisterForSurfaceDied(this);
        m.RegisterForSurfaceEnable(this);
    }
    void ListenToMessage(AddSurfaceMessage const& m) override
    {
        // The star marks a changed projection. The expected list below has none, so it also
        // asserts that the flag stayed false.
        log.push_back(std::string("add") + (m.projectionChanged ? "*" : ""));
    }
    void ListenToMessage(RemoveSurfaceMessage const& m) override
    {
        log.push_back(std::string("remove") + (m.projectionChanged ? "*" : ""));
    }
    void ListenToMessage(SurfaceSelectionMessage const& m) override
    {
        // Records how many planes flipped, not how many are selected; the number can be 0.
        log.push_back("select " + std::to_string(m.toggled->size()));
    }
    void ListenToMessage(SurfaceBornMessage const&) override { log.push_back("born"); }
    void ListenToMessage(SurfaceDiedMessage const&) override { log.push_back("died"); }
    void ListenToMessage(SurfaceEnableMessage const& m) override
    {
        // Reads the plane at the moment the message arrives, so the flag must have been switched
        // before the message goes out.
        log.push_back(m.surface->Enabled() ? "enabled" : "disabled");
    }
    std::vector<std::string> log;
};

class SurfacesModeManagerTest : public ::testing::Test {
protected:
    // The first call creates the group and later calls share it, so all planes of a test belong
    // together unless the test resets group. The plane is not yet in the manager; the caller has
    // to add it.
    std::unique_ptr<Surface> NewPlane(Surface* parent = nullptr)
    {
        if (!group) {
            group = std::make_shared<SurfaceRelations>(&Planes(), &doc, 30, 30, true, nullptr);
        }
        return std::make_unique<Surface>(MakeBox({0, 600}, {-1000, 0}, {1000, 0}, 0.2), group, parent, false);
    }
    SurfacesModeManager& Planes() { return *doc.GetDocumentData()->GetSurfacesModeManager(); }

    // Declared before group, and members are destroyed in reverse, so the fixture lets go of the
    // group before the document whose pointers the group was given.
    Document doc;
    std::shared_ptr<SurfaceRelations> group;
};

TEST_F(SurfacesModeManagerTest, AddingAndRemovingPlanesIsAnnouncedInOrder)
{
    // Created ahead of the first plane, because the expected list starts with its birth.
    PlaneLog log(Planes());
    auto root = NewPlane();
    // The raw pointer has to be saved now: AddSurface takes the plane over and leaves root null.
    Surface* const r = root.get();
    Planes().AddSurface(root);
    EXPECT_EQ(root, nullptr);
    auto child = NewPlane(r);
    Surface* const c = child.get();
    Planes().AddSurface(child);
    EXPECT_EQ(Planes().size(), 2u);
    EXPECT_EQ(*Planes().begin(), c) << "newest first";

    Planes().RemoveSurface(c, false);
    // Removal with false hands the plane back to the caller, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<Surface> held(c);
    // A null plane is accepted and leaves no entry in the log.
    Planes().RemoveSurface(nullptr, true);
    // Removal with true destroys the plane, so r must not be used after this line.
    Planes().RemoveSurface(r, true);
    EXPECT_TRUE(Planes().empty());

    std::vector<std::string> const expected = {
        "born",     "enabled", "add", // the first plane of a new group
        "born",     "enabled", "add", // the group already had an enabled plane; its status stays
        "disabled", "remove", // taken out, kept by the caller
        "remove",   "died", // the root, destroyed: its group has no enabled plane left
    };
    EXPECT_EQ(log.log, expected);
    // The plane left the manager long ago, yet its death is still announced to the manager's
    // listeners.
    held.reset();
    EXPECT_EQ(log.log.back(), "died");
}

TEST_F(SurfacesModeManagerTest, GroupsWithADisabledRootAreListedOnlyWhenAllAreAsked)
{
    auto root = NewPlane();
    Surface* const r = root.get();
    Planes().AddSurface(root);
    ASSERT_EQ(Planes().GetRelations(true), std::list<SurfaceRelations*>{group.get()});
    EXPECT_EQ(Planes().GetRelations(false), std::list<SurfaceRelations*>{group.get()});

    Planes().RemoveSurface(r, false);
    std::unique_ptr<Surface> held(r);
    // The group still exists, as the held plane and the fixture refer to it, but its root is
    // disabled, so it shows up in the full list alone.
    EXPECT_EQ(Planes().GetRelations(true).size(), 1u);
    EXPECT_TRUE(Planes().GetRelations(false).empty());

    held.reset();
    // The fixture's own reference keeps the group alive as well, so letting go of the plane is not
    // enough.
    group.reset();
    EXPECT_TRUE(Planes().GetRelations(true).empty()) << "the group died with its last plane";
}

TEST_F(SurfacesModeManagerTest, SelectingSendsOneMessageListingTheFlippedPlanes)
{
    auto a = NewPlane();
    auto b = NewPlane();
    Surface* const pa = a.get();
    Surface* const pb = b.get();
    Planes().AddSurface(a);
    Planes().AddSurface(b);
    PlaneLog log(Planes());
    // Adding a plane selects it and leaves the earlier one selected, so the counts below start
    // from two selected planes.
    ASSERT_TRUE(pa->selected && pb->selected);

    // Select replaces the selection. The first call turns off pb (1), the second changes nothing
    // but still sends a message (0), DeselectAll turns off pa (1) and SelectAll turns both on (2).
    Planes().Select({pa});
    Planes().Select({pa});
    Planes().DeselectAll();
    Planes().SelectAll();
    EXPECT_EQ(log.log, (std::vector<std::string>{"select 1", "select 0", "select 1", "select 2"}));
    EXPECT_TRUE(pa->selected && pb->selected);
}

TEST_F(SurfacesModeManagerTest, ActiveTickDistanceRemembersTheSelectedGroups)
{
    int minimum = 0;
    int maximum = 0;
    // Without any plane there is still an answer, 30, and both limits are overwritten.
    EXPECT_EQ(Planes().GetActiveTickDistance(minimum, maximum), 30.0);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 1000);
    auto plane = NewPlane();
    Planes().AddSurface(plane);
    // The new plane is selected on being added, so its group's 50 replaces the 30.
    group->SetTickDistance(50);
    EXPECT_EQ(Planes().GetActiveTickDistance(minimum, maximum), 50.0);
    Planes().DeselectAll();
    // Nothing is selected now, yet the value stays at 50 instead of falling back to 30.
    EXPECT_EQ(Planes().GetActiveTickDistance(minimum, maximum), 50.0);
}

// Hears the measurement messages.
class MeasurementLog : public Listener<AddMeasurementMessage const&>,
                       public Listener<RemoveMeasurementMessage const&>,
                       public Listener<EnableMeasurementMessage const&>,
                       public Listener<ChangeMeasurementMessage const&> {
public:
    explicit MeasurementLog(MeasurementManager& m)
    {
        m.RegisterForAddMeasurement(this);
        m.RegisterForRemoveMeasurement(this);
        m.RegisterForMeasurementEnable(this);
        m.RegisterForChangeMeasurement(this);
    }
    void ListenToMessage(AddMeasurementMessage const& m) override { Log("add", m.measurements->size()); }
    void ListenToMessage(RemoveMeasurementMessage const& m) override { Log("remove", m.measurements->size()); }
    void ListenToMessage(EnableMeasurementMessage const& m) override { Log("enable", m.measurements->size()); }
    void ListenToMessage(ChangeMeasurementMessage const& m) override { Log("change", m.changes->size()); }
    // The parentheses matter: the space joins the number first and makes a std::string. Without
    // them two character pointers would be added, which does not compile.
    void Log(char const* what, std::size_t n) { log.push_back(what + (" " + std::to_string(n))); }
    std::vector<std::string> log;
};

TEST_F(SurfacesModeManagerTest, MeasurementsFollowTheirPlane)
{
    MeasurementManager& measures = *doc.GetDocumentData()->GetMeasurementManager();
    auto plane = NewPlane();
    Surface* const p = plane.get();
    Planes().AddSurface(plane);
    MeasurementLog log(measures);

    // Allocated bare because AddMeasurements takes them over and empties the list that carried
    // them.
    auto* m1 = new Measurement(p, {0, 500}, {10, 500});
    auto* m2 = new Measurement(p, {0, 510}, {10, 510});
    std::list<Measurement*> list{m1, m2};
    measures.AddMeasurements(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(measures.GetMeasurementsForSurface(*p), (std::list<Measurement*>{m1, m2}));

    Planes().RemoveSurface(p, false); // disabling the plane disables its measurements
    EXPECT_FALSE(m1->Enabled());
    // The manager still holds both; GetElements just does not list them while they are disabled.
    EXPECT_TRUE(measures.GetElements().empty());
    std::unique_ptr<Surface> held(p);

    std::list<Measurement*> taken{m1};
    measures.RemoveMeasurements(taken, false);
    EXPECT_EQ(taken, std::list<Measurement*>{m1}) << "without deletion the caller keeps them";
    // Ownership of m1 came back with the list. Being a local, it is destroyed before the fixture's
    // document.
    std::unique_ptr<Measurement> const kept(m1);

    // The dying plane takes m2 out of the manager without destroying it; the
    // manager keeps it until it dies itself.
    held.reset();
    // Compares the address alone; the plane is gone, so the pointer must not be followed.
    EXPECT_EQ(m2->GetSurface(), p);
    // The numbers are the sizes of the lists in the messages: both measurements are announced in
    // one add, not two. An enable entry does not say which way the state went.
    EXPECT_EQ(log.log, (std::vector<std::string>{"add 2", "enable 2", "enable 1", "remove 1"}));
}

} // namespace
