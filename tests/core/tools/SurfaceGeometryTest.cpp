#include "core/tools/SurfaceGeometry.h"

#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "support/BoxBuilders.h"
#include "support/FoldScene.h"
#include "support/LogicErrorText.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tavolin::test {
namespace {

using Node = SurfaceGeometry::EditNode;

std::vector<Node> Nodes(SurfaceGeometry const& g)
{
    SurfaceGeometry::NodeList list;
    g.GetSelectionBox(list);
    std::vector<Node> out;
    for (auto const& [node, rect] : list)
        out.push_back(node);
    return out;
}

void ExpectNear(Point<double> const& actual, Point<double> const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// One plane, symmetric about y = x: corners (0, 0), (200, 25), (25, 200),
// (150, 150) with edges toward (400, 50) and (50, 400). Its diagonals cross at
// (112.5, 112.5); the lines from there toward the vanishing points cut the
// edges at their perspective middles.
struct LonePlane : ::testing::Test {
    LonePlane()
    {
        group = std::make_shared<SurfaceRelations>(nullptr, &document, 30, 30, true, nullptr);
        plane = std::make_unique<Surface>(PerspectiveBox({0, 0}, {200, 25}, {25, 200}, {400, 50}, {50, 400}), group,
                                          nullptr, true);
    }

    SurfaceGeometry InData() const
    {
        return SurfaceGeometry(*plane, CreateTransMatrix::Identity(), CreateTransMatrix::Identity());
    }

    Document document;
    std::shared_ptr<SurfaceRelations> group;
    std::unique_ptr<Surface> plane;
};

TEST(SurfaceGeometry, InsetGrowsAsTheViewZoomsOut)
{
    struct Case {
        double zoom;
        unsigned int inset;
    };
    Case const cases[] = {{1, 4}, {16, 4}, {0.5, 8}, {1.0 / 16, 64}, {0.3, 13}};
    for (Case const& c : cases)
        EXPECT_EQ(SurfaceGeometry::ComputeInsetVal(c.zoom), c.inset) << c.zoom;
}

TEST_F(LonePlane, AFreePlaneHasEveryNodeStretchNodesFirst)
{
    SurfaceGeometry const g = InData();
    EXPECT_EQ(Nodes(g),
              (std::vector<Node>{SurfaceGeometry::kStretch1, SurfaceGeometry::kStretch3, SurfaceGeometry::kStretch5,
                                 SurfaceGeometry::kStretch7, SurfaceGeometry::kCorner0, SurfaceGeometry::kCorner1,
                                 SurfaceGeometry::kCorner3, SurfaceGeometry::kCorner2}));
    ExpectNear(g.GetPosition(SurfaceGeometry::kStretch1), Point<double>(400.0 / 3, 50.0 / 3));
    ExpectNear(g.GetPosition(SurfaceGeometry::kStretch7), Point<double>(50.0 / 3, 400.0 / 3));
    ExpectNear(g.GetPosition(SurfaceGeometry::kStretch3), Point<double>(170, 100));
    ExpectNear(g.GetPosition(SurfaceGeometry::kStretch5), Point<double>(100, 170));
    ExpectNear(g.GetPosition(SurfaceGeometry::kCorner3), Point<double>(150, 150));
    EXPECT_EQ(g.GetPosition(SurfaceGeometry::kCorner1), Point<double>(200, 25));

    // In a view space twice the size every node is twice as far out.
    SurfaceGeometry const view(*plane, CreateTransMatrix::Scale(2, 2), CreateTransMatrix::Scale(0.5, 0.5));
    ExpectNear(view.GetPosition(SurfaceGeometry::kStretch3), Point<double>(340, 200));
}

TEST_F(LonePlane, NodeSquaresWidenOnlyWhenZoomedOut)
{
    SurfaceGeometry const g = InData();
    Point<double> const node = g.GetPosition(SurfaceGeometry::kStretch1);
    Point<double> const farLeft(node.x - 3 - 12, node.y);
    EXPECT_EQ(g.FindNode(farLeft, 0.5), SurfaceGeometry::kStretch1);
    EXPECT_EQ(g.FindNode(farLeft, 2), SurfaceGeometry::kNoNode);
    EXPECT_EQ(g.FindNode(Point<double>(node.x - 3, node.y + 3), 2), SurfaceGeometry::kStretch1);
    EXPECT_EQ(g.FindNode(Point<double>(node.x - 3.01, node.y), 2), SurfaceGeometry::kNoNode);
    EXPECT_EQ(g.FindNode(Point<double>(151, 149), 1), SurfaceGeometry::kCorner3);
}

TEST_F(LonePlane, BoxRectInsideTestAndSides)
{
    SurfaceGeometry const g = InData();
    EXPECT_EQ(g.GetSelectionBoxRect(), Rect<double>(-3, -3, 206, 206));
    EXPECT_TRUE(g.PtInBox(Point<double>(100, 100)));
    EXPECT_FALSE(g.PtInBox(Point<double>(190, 190)));
    for (auto node : {SurfaceGeometry::kStretch1, SurfaceGeometry::kStretch3, SurfaceGeometry::kStretch5,
                      SurfaceGeometry::kStretch7})
        EXPECT_EQ(g.GetSide(node), plane->GetSurfaceBox().GetVanishRay(static_cast<VanishRay::EBoxVanishRay>(node)));
    for (auto node : {SurfaceGeometry::kCorner0, SurfaceGeometry::kCorner2, SurfaceGeometry::kNoNode})
        EXPECT_EQ(LogicErrorText([&] { g.GetSide(node); }), "Invalid node <SurfaceGeometry::GetSide>");
}

TEST(SurfaceGeometry, FixedEdgesLoseTheirStretchNodesAndCorners)
{
    support::FoldScene scene;
    TransformMatrix const id = CreateTransMatrix::Identity();
    // The side wall's edge of ray 1 is the one it shares with its parent.
    SurfaceGeometry const side(*scene.side, id, id);
    EXPECT_EQ(Nodes(side),
              (std::vector<Node>{SurfaceGeometry::kStretch3, SurfaceGeometry::kStretch5, SurfaceGeometry::kStretch7,
                                 SurfaceGeometry::kCorner3, SurfaceGeometry::kCorner2}));
    EXPECT_EQ(side.GetPosition(SurfaceGeometry::kStretch1), Point<double>(0, 0));
    EXPECT_EQ(side.FindNode(scene.side->GetSurfaceBox().GetBox().c0, 1), SurfaceGeometry::kNoNode);
    // The wall meets its parent along ray 1 and its own child along ray 7.
    SurfaceGeometry const wall(*scene.wall, id, id);
    EXPECT_EQ(Nodes(wall),
              (std::vector<Node>{SurfaceGeometry::kStretch3, SurfaceGeometry::kStretch5, SurfaceGeometry::kCorner3}));
}

} // namespace
} // namespace Tavolin::test
