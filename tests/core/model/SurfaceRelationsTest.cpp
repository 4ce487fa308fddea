#include "core/model/SurfaceRelations.h"

#include "core/model/PerspectiveGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceLifetimeNotify.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "support/GeometryPrinters.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Tavolin;
using support::MakeBox;
using support::MakeOnePointBox;

Point<double> const kCentre{0, 300};
Point<double> const kV0{-1000, 0};
Point<double> const kV1{1000, 0};
// The third vanishing point of kV0, kV1 and kCentre: their triangle's orthocentre is kCentre.
Point<double> const kV2{0, 10000.0 / 3.0};

std::shared_ptr<SurfaceRelations> NewGroup(Point<double> const& centre = kCentre)
{
    return std::make_shared<SurfaceRelations>(nullptr, nullptr, 30, 30, true, &centre);
}

SurfaceBox Ground(Point<double> const& v0 = kV0, Point<double> const& v1 = kV1)
{
    return MakeBox({0, 600}, v0, v1, 0.2);
}

// A wall on the ground's edge from corner 0 toward vanishing point 1.
SurfaceBox Wall(Point<double> const& v1 = kV1, Point<double> const& v2 = kV2)
{
    return MakeBox({0, 600}, v1, v2, 0.2, kVP1, kVP2);
}

void ExpectPoint(Point<double> const& actual, Point<double> const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

TEST(SurfaceRelations, ANewGroupKnowsNoVanishingPoint)
{
    auto const group = NewGroup({12, 34});
    EXPECT_EQ(group->GetProjectionType(), 0);
    for (EVanishPoint vp : {kVP0, kVP1, kVP2}) {
        VanishPointData const d = group->GetVanishPoint(vp);
        EXPECT_FALSE(d.known);
        EXPECT_EQ(d.location, Point<double>(12, 34));
    }
}

TEST(SurfaceRelations, ATwoPointPlaneDerivesTheThirdVanishingPoint)
{
    struct Case {
        Point<double> centre;
        bool derived;
    };
    // A centre whose foot on the horizon lies outside the two vanishing points
    // gives no valid third point.
    Case const cases[] = {{kCentre, true}, {{2000, 300}, false}};
    for (Case const& c : cases) {
        auto const group = NewGroup(c.centre);
        Surface const root(Ground(), group, nullptr, true);
        EXPECT_EQ(group->GetVanishPoint(kVP2).known, c.derived);
        EXPECT_EQ(group->GetProjectionType(), c.derived ? 3 : 2);
        if (c.derived) {
            ExpectPoint(group->GetVanishPoint(kVP2).location, kV2);
        }
    }
}

TEST(SurfaceRelations, ThirdPointIsDerivedOnlyWhileEveryEnabledPlaneShowsTwoRealOnes)
{
    auto const group = NewGroup();
    Surface root(Ground(), group, nullptr, true);
    Surface child(MakeOnePointBox({0, 600}, kV1, {0, 150}, 0.2, kVP1, kVP2), group, &root, true);
    EXPECT_FALSE(group->GetVanishPoint(kVP2).known);
    EXPECT_EQ(group->GetProjectionType(), 2);

    group->EnableSurface(&child, false);
    EXPECT_TRUE(group->GetVanishPoint(kVP2).known);
    EXPECT_EQ(group->GetProjectionType(), 3);
}

TEST(SurfaceRelations, TheRootsVanishingPointWinsOverATornOffPlanes)
{
    auto const group = NewGroup();
    Surface root(Ground(), group, nullptr, true);
    Surface const child(Wall({1100, 0}), group, &root, true);
    ExpectPoint(group->GetVanishPoint(kVP1).location, kV1);
    ExpectPoint(group->GetVanishPoint(kVP2).location, kV2);

    group->EnableSurface(&root, false);
    ExpectPoint(group->GetVanishPoint(kVP1).location, {1100, 0});
    EXPECT_FALSE(group->GetVanishPoint(kVP0).known);
    EXPECT_EQ(group->GetProjectionType(), 2);
}

TEST(SurfaceRelations, DisablingAPlaneRemovesTheVanishingPointsOnlyItSupplied)
{
    auto const group = NewGroup();
    // The root shows vanishing point 0 only; the wall shows 1 and 2.
    Surface root(MakeOnePointBox({0, 600}, kV0, {150, 0}, 0.2), group, nullptr, true);
    Surface child(Wall(), group, &root, true);
    EXPECT_EQ(group->GetProjectionType(), 3);

    group->EnableSurface(&child, false);
    EXPECT_EQ(group->GetProjectionType(), 1);
    EXPECT_TRUE(group->GetVanishPoint(kVP0).known);
    EXPECT_FALSE(group->GetVanishPoint(kVP1).known);
    EXPECT_EQ(group->GetVanishPoint(kVP1).location, kCentre);

    group->EnableSurface(&child, true);
    EXPECT_EQ(group->GetProjectionType(), 3);
    ExpectPoint(group->GetVanishPoint(kVP1).location, kV1);
}

class RecordingSink : public SurfaceLifetimeNotify {
public:
    void RelationBorn(SurfaceRelations&) override { events.push_back("group born"); }
    void RelationDied(SurfaceRelations&) override { events.push_back("group died"); }
    void SurfaceBorn(Surface& s) override
    {
        names[&s] = next;
        events.push_back(Name(s) + " born");
    }
    void SurfaceDied(Surface& s) override { events.push_back(Name(s) + " died"); }
    void SurfaceEnableChanged(Surface& s) override
    {
        events.push_back(Name(s) + (s.Enabled() ? " enabled" : " disabled"));
    }
    std::string Name(Surface const& s) const { return names.at(&s); }

    std::string next;
    std::map<Surface const*, std::string> names;
    std::vector<std::string> events;
};

TEST(SurfaceRelations, TellsItsSinkOfGroupsAndPlanesComingAndGoing)
{
    RecordingSink sink;
    {
        auto group = std::make_shared<SurfaceRelations>(&sink, nullptr, 30, 30, true, &kCentre);
        sink.next = "root";
        auto root = std::make_unique<Surface>(Ground(), group, nullptr, true);
        sink.next = "child";
        auto child = std::make_unique<Surface>(Wall(), group, root.get(), false);
        group->EnableSurface(child.get(), false); // already disabled: still told
        group->EnableSurface(child.get(), true);
        group.reset();
        child.reset();
        root.reset();
    }
    std::vector<std::string> const expected = {"group born",    "root born",  "child born", "child disabled",
                                               "child enabled", "child died", "root died",  "group died"};
    EXPECT_EQ(sink.events, expected);
}

TEST(SurfaceRelations, IntermediateSurfacesFollowTheTreePath)
{
    auto const group = NewGroup();
    Surface root(Ground(), group, nullptr, true);
    Surface a(Ground(), group, &root, true);
    Surface b(Ground(), group, &root, true);
    Surface g(Ground(), group, &a, true);
    auto const other = NewGroup();
    Surface stranger(Ground(), other, nullptr, true);

    struct Case {
        Surface const* from;
        Surface const* to;
        std::list<Surface*> path;
    };
    Case const cases[] = {
        {&a, &root, {}},   {&root, &a, {}},   {&a, &a, {}},          {&a, &stranger, {}},   {&g, &root, {&a}},
        {&root, &g, {&a}}, {&a, &b, {&root}}, {&g, &b, {&a, &root}}, {&b, &g, {&root, &a}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(group->GetIntermediateSurfaces(c.from, c.to), c.path);
    }

    // A plane below a disabled plane is not found downwards.
    group->EnableSurface(&a, false);
    EXPECT_EQ(group->GetIntermediateSurfaces(&root, &g), std::list<Surface*>{});
}

TEST(SurfaceRelations, ParentsCachedVanishPointComesFromTheNearestPlaneOnThePath)
{
    auto const group = NewGroup();
    Surface root(Ground(), group, nullptr, true);
    Surface a(Ground({-1200, 0}), group, &root, true);
    Surface const g(Ground({-1400, 0}), group, &a, true);
    ExpectPoint(FindParentsCachedVP(root, kVP0), kV0);
    ExpectPoint(FindParentsCachedVP(a, kVP0), kV0);
    ExpectPoint(FindParentsCachedVP(g, kVP0), {-1200, 0});
    try {
        FindParentsCachedVP(g, kVP2);
        FAIL() << "no plane on the path uses vanishing point 2";
    } catch (std::logic_error const& e) {
        EXPECT_STREQ(e.what(), "Invalid VP cache request. (FindCachedVP)");
    }
}

TEST(SurfaceRelations, TickSettersDropTheProjectionDataOnlyOnChange)
{
    auto const group = NewGroup();
    Surface const root(Ground(), group, nullptr, true);
    EXPECT_EQ(group->GetProjectionData().tick, 30);
    group->SetUseGridTicksForMeasureTicks(true);
    group->SetMeasureTickDistance(12);
    EXPECT_EQ(group->GetTickDistance(), 12);
    EXPECT_EQ(group->GetMeasureTickDistance(), 12);
    EXPECT_EQ(group->GetProjectionData().tick, 12);
    EXPECT_EQ(group->GetProjectionData().measureTick, 12);

    group->SetUseGridTicksForMeasureTicks(false);
    group->SetMeasureTickDistance(7);
    EXPECT_EQ(group->GetTickDistance(), 12);
    EXPECT_EQ(group->GetProjectionData().measureTick, 7);
}

} // namespace
