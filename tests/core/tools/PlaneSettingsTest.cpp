#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/FoldScene.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Tavolin::test {
namespace {

// Counts the change messages and the planes each one lists.
struct ChangeLog : Listener<ChangeSurfaceMessage const&> {
    explicit ChangeLog(SurfacesModeManager& m) { m.RegisterForChangeSurface(this); }
    void ListenToMessage(ChangeSurfaceMessage const& m) override { sizes.push_back(m.changes->size()); }
    std::vector<std::size_t> sizes;
};

struct PlaneSettings : ::testing::Test {
    PlaneSettings() { Planes().Select({scene.ground}); }

    SurfacesModeManager& Planes() { return scene.Planes(); }
    MultiUndoer& Undoer() { return *scene.document.GetDocumentData()->GetMultiUndoer(); }
    SurfaceRelations& Group() { return *scene.group; }

    support::FoldScene scene;
};

TEST_F(PlaneSettings, GridSizeDragIsOneUndoStepThatKeepsMeasuredLengths)
{
    ASSERT_EQ(Group().GetTickDistance(), 30);
    ASSERT_TRUE(Group().GetUseGridTicksForMeasureTicks());
    ChangeLog log(Planes());
    Planes().SetActiveTickDistance(40, true, false);
    Planes().SetActiveTickDistance(45, false, false);
    Planes().SetActiveTickDistance(50, false, true);
    EXPECT_EQ(Group().GetTickDistance(), 50);
    EXPECT_EQ(Group().GetMeasureTickDistance(), 30);
    EXPECT_FALSE(Group().GetUseGridTicksForMeasureTicks());
    EXPECT_EQ(Undoer().Count(), 1u);
    // Unlink, 40, 45, 50: each change lists all three planes of the group.
    EXPECT_EQ(log.sizes, (std::vector<std::size_t>{3, 3, 3, 3}));

    Undoer().Undo();
    EXPECT_EQ(Group().GetTickDistance(), 30);
    EXPECT_TRUE(Group().GetUseGridTicksForMeasureTicks());
    Undoer().Redo();
    EXPECT_EQ(Group().GetTickDistance(), 50);
    EXPECT_EQ(Group().GetMeasureTickDistance(), 30);
    EXPECT_FALSE(Group().GetUseGridTicksForMeasureTicks());
}

TEST_F(PlaneSettings, GridSizeWithoutSelectionChangesOnlyTheDefault)
{
    Planes().DeselectAll();
    Planes().SetActiveTickDistance(70, true, true);
    int minimum = 0;
    int maximum = 0;
    EXPECT_EQ(Planes().GetActiveTickDistance(minimum, maximum), 70);
    EXPECT_EQ(Group().GetTickDistance(), 30);
    EXPECT_EQ(Undoer().Count(), 0u);
}

TEST_F(PlaneSettings, EachGroupOfTheSelectionChangesOnceInOneStep)
{
    auto other = std::make_shared<SurfaceRelations>(&Planes(), &scene.document, 20, 20, false, nullptr);
    auto lone =
        std::make_unique<Surface>(support::MakeBox({0, 600}, {-1000, 0}, {1000, 0}, 0.2), other, nullptr, false);
    Surface* const l = lone.get();
    Planes().AddSurface(lone);
    Planes().Select({scene.ground, scene.wall, l});
    ChangeLog log(Planes());
    Planes().SetActiveTickDistance(60, true, true);
    EXPECT_EQ(Group().GetTickDistance(), 60);
    EXPECT_EQ(other->GetTickDistance(), 60);
    // The older group unlinks and changes its tick; the newer was unlinked already.
    EXPECT_EQ(log.sizes, (std::vector<std::size_t>{3, 3, 1}));
    EXPECT_EQ(Undoer().Count(), 1u);
    Undoer().Undo();
    EXPECT_EQ(Group().GetTickDistance(), 30);
    EXPECT_EQ(other->GetTickDistance(), 20);
}

TEST_F(PlaneSettings, LinkingMovesTheGridToTheMeasureTicksAndBack)
{
    Planes().SetUseGridTicksForMeasureTicksForRelation(false, &Group());
    EXPECT_EQ(Group().GetMeasureTickDistance(), 30); // unlinking keeps its measure tick
    Planes().SetMeasureTickDistanceForRelation(12, &Group());
    EXPECT_EQ(Group().GetTickDistance(), 30);

    Planes().SetActiveUseGridTicksForMeasureTicks(true);
    EXPECT_EQ(Group().GetTickDistance(), 12);
    EXPECT_EQ(Group().GetMeasureTickDistance(), 12);
    EXPECT_TRUE(Planes().GetActiveUseGridTicksForMeasureTicks());
    Undoer().Undo();
    EXPECT_EQ(Group().GetTickDistance(), 30);
    EXPECT_EQ(Group().GetMeasureTickDistance(), 12);
    EXPECT_FALSE(Group().GetUseGridTicksForMeasureTicks());
}

TEST_F(PlaneSettings, NothingChangedAnnouncesNothing)
{
    ChangeLog log(Planes());
    Planes().SetTickDistanceForRelation(30, &Group());
    Planes().SetUseGridTicksForMeasureTicksForRelation(true, &Group());
    Planes().SetMeasureTickDistanceForRelation(30, &Group());
    EXPECT_TRUE(log.sizes.empty());
    Planes().SetTickDistanceForRelation(std::nan(""), &Group());
    EXPECT_EQ(log.sizes.size(), 1u);
}

TEST_F(PlaneSettings, OnlyALoneTornOffPlaneOfAValidGroupTakesAnAngle)
{
    struct Case {
        std::list<Selectable*> selection;
        bool can;
    };
    Case const cases[] = {
        {{scene.ground}, false}, // a root
        {{scene.wall}, false}, // torn off, but with a torn-off plane of its own
        {{scene.side}, true},
        {{scene.side, scene.wall}, false},
    };
    for (Case const& c : cases) {
        Planes().Select(c.selection);
        EXPECT_EQ(Planes().CanSetAngleForSelection(), c.can) << c.selection.size();
    }
    Planes().Select({scene.ground});
    EXPECT_EQ(Planes().GetAngleForSelection(), 0);
}

TEST_F(PlaneSettings, DisplayAngleRunsFromTheAngleReference)
{
    Surface* const side = scene.side;
    SurfaceProjectionData const& data = *Group().GetProjectionData().GetProjectionData(side);
    ASSERT_TRUE(data.valid);
    double const reference = data.perpendicularAngle;
    bool const reversed = data.perpendicularWinding;
    auto const withAngle = [&](double angle) {
        SurfaceBox const& b = side->GetSurfaceBox();
        side->SetSurfaceBox(SurfaceBox(angle, b.GetRotatedVP(), b.GetRotatedVPLocation(),
                                       b.GetVanishRay(VanishRay::kRay1), b.GetVanishRay(VanishRay::kRay5),
                                       b.GetVanishRay(VanishRay::kRay7), b.GetVanishRay(VanishRay::kRay3)),
                            true);
    };
    withAngle(reference);
    EXPECT_NEAR(CalcDisplayAngle(side), 0, 1e-9);
    withAngle(reference + 30);
    double const shown = CalcDisplayAngle(side);
    EXPECT_NEAR(shown, reversed ? 330 : 30, 1e-9);
    EXPECT_NEAR(std::fmod(ReverseDisplayAngle(side, shown) - reference - 30 + 720, 360), 0, 1e-9);
    Planes().Select({side});
    EXPECT_NEAR(Planes().GetAngleForSelection(), shown, 1e-12);

    // A root plane shows its grid angle, normalised: -1 reads 359.
    EXPECT_EQ(CalcDisplayAngle(scene.ground), 359);
    EXPECT_EQ(ReverseDisplayAngle(scene.ground, -720), 360);
}

} // namespace
} // namespace Tavolin::test

namespace Tavolin::test {
namespace {

// The fold scene without its side wall: the wall is a torn-off plane without
// children, whose display angle d stands for the grid angle 270 - d.
struct WallAngle : ::testing::Test {
    WallAngle()
    {
        scene.Planes().RemoveSurface(scene.side, true);
        scene.Planes().Select({scene.wall});
    }

    Box<double> Wall() const { return scene.wall->GetSurfaceBox().GetBox(); }
    MultiUndoer& Undoer() { return *scene.document.GetDocumentData()->GetMultiUndoer(); }

    support::FoldScene scene;
};

void ExpectSameBox(Box<double> const& a, Box<double> const& b)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-6) << i;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-6) << i;
    }
}

TEST_F(WallAngle, TypedAngleTurnsThePlaneAsOneUndoStep)
{
    ASSERT_TRUE(scene.Planes().CanSetAngleForSelection());
    Box<double> const before = Wall();
    ChangeLog log(scene.Planes());
    scene.Planes().SetAngleForSelection(30, true, true);
    Box<double> const after = Wall();
    EXPECT_EQ(scene.wall->GetSurfaceBox().GetAngle(), 240);
    // It turns about the edge it shares with the ground.
    EXPECT_EQ(after.c0, before.c0);
    EXPECT_EQ(after.c1, before.c1);
    EXPECT_GT(PointDistance(after.c2, before.c2), 1);
    EXPECT_NEAR(scene.Planes().GetAngleForSelection(), 30, 1e-9);
    EXPECT_EQ(log.sizes.size(), 1u);
    EXPECT_EQ(Undoer().Count(), 1u);

    Undoer().Undo();
    ExpectSameBox(Wall(), before);
    Undoer().Redo();
    ExpectSameBox(Wall(), after);
}

TEST_F(WallAngle, DraggedAngleStartsEveryStepFromTheEditsStart)
{
    Box<double> const before = Wall();
    scene.Planes().SetAngleForSelection(30, true, true);
    Box<double> const typed = Wall();
    Undoer().Undo();

    scene.Planes().SetAngleForSelection(10, true, false);
    scene.Planes().SetAngleForSelection(20, false, false);
    scene.Planes().SetAngleForSelection(30, false, true);
    ExpectSameBox(Wall(), typed);
    EXPECT_EQ(Undoer().Count(), 1u); // the new step replaced the undone one
    Undoer().Undo();
    ExpectSameBox(Wall(), before);

    // Without a first call there is nothing to start from.
    scene.Planes().SetAngleForSelection(50, false, true);
    ExpectSameBox(Wall(), before);
    EXPECT_FALSE(Undoer().CanUndo());
}

TEST_F(WallAngle, SettingTheGridAngleDirectlyLeavesNoUndoStep)
{
    Box<double> const before = Wall();
    scene.Planes().SetAngleForSurface(scene.wall, 180); // where it stands
    ExpectSameBox(Wall(), before);
    scene.Planes().SetAngleForSurface(scene.wall, 240);
    EXPECT_EQ(scene.wall->GetSurfaceBox().GetAngle(), 240);
    scene.Planes().SetAngleForSurface(scene.ground, 90); // a root does not turn
    EXPECT_EQ(scene.ground->GetSurfaceBox().GetAngle(), -1);
    EXPECT_EQ(Undoer().Count(), 0u);
}

} // namespace
} // namespace Tavolin::test
