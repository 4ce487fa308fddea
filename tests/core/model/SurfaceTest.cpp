#include "core/model/Surface.h"

#include "core/model/Reference.h"
#include "core/model/SurfaceRelations.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Tavolin;
using support::MakeBox;

Point<double> const kCentre{0, 300};

std::shared_ptr<SurfaceRelations> NewGroup()
{
    return std::make_shared<SurfaceRelations>(nullptr, nullptr, 30, 30, true, &kCentre);
}

SurfaceBox Ground()
{
    return MakeBox({0, 600}, {-1000, 0}, {1000, 0}, 0.2);
}

TEST(Surface, ANewPlaneIsSelectedAndListedUnderItsParent)
{
    auto const group = NewGroup();
    Surface root(Ground(), group, nullptr, true);
    Surface const child(Ground(), group, &root, true);
    EXPECT_TRUE(child.selected);
    EXPECT_EQ(child.GetCalibrationSurface(), &root);
    EXPECT_EQ(root.GetCalibratedSurfaces(false), std::list<Surface*>{const_cast<Surface*>(&child)});
    EXPECT_EQ(root.GetCalibrationSurface(), nullptr);
    EXPECT_EQ(group->GetRootSurface(), &root);
}

TEST(Surface, ParentLinksAreNulledWhenTheParentDies)
{
    auto const group = NewGroup();
    auto parent = std::make_unique<Surface>(Ground(), group, nullptr, true);
    auto child = std::make_unique<Surface>(Ground(), group, parent.get(), true);
    auto other = std::make_unique<Surface>(Ground(), group, parent.get(), true);

    child.reset();
    EXPECT_EQ(parent->GetCalibratedSurfaces(false), std::list<Surface*>{other.get()});

    parent.reset();
    EXPECT_EQ(other->GetCalibrationSurface(), nullptr);
    EXPECT_EQ(group->GetRootSurface(), other.get());
}

TEST(Surface, EnabledDescendantsComeBeforeTheirOwnChildrenLaterSiblingsFirst)
{
    auto const group = NewGroup();
    Surface p(Ground(), group, nullptr, true);
    Surface c1(Ground(), group, &p, true);
    Surface c2(Ground(), group, &p, true);
    Surface d1(Ground(), group, &c1, true);
    Surface d2(Ground(), group, &c1, true);
    EXPECT_EQ(p.RecursiveGetEnabledCalibratedSurfaces(), (std::list<Surface*>{&c2, &c1, &d2, &d1}));

    c1.Enable(false);
    EXPECT_EQ(p.RecursiveGetEnabledCalibratedSurfaces(), std::list<Surface*>{&c2});
}

TEST(Reference, ANullTargetTouchesNoList)
{
    int owner = 0;
    Reference<int> const r(&owner, nullptr);
    EXPECT_EQ(r.GetReferenced(), nullptr);
    EXPECT_EQ(r.GetReferencer(), &owner);
}

TEST(Reference, ReferencesAreListedInTheOrderTheyWereMade)
{
    int target = 0;
    int a = 0;
    int b = 0;
    auto referenced = std::make_unique<Referenced<int>>(&target);
    Reference<int> const ra(&a, referenced.get());
    {
        Reference<int> const rb(&b, referenced.get());
        EXPECT_EQ(referenced->GetReferences(), (std::list<int*>{&a, &b}));
    }
    EXPECT_EQ(referenced->GetReferences(), std::list<int*>{&a});
    EXPECT_EQ(ra.GetReferenced(), &target);
    referenced.reset();
    EXPECT_EQ(ra.GetReferenced(), nullptr);
}

} // namespace
