/*
 * Checks the ids a VanishRay derives from its own id, its equality and its scaling. The first two
 * tests walk tables and print the row's id or name on a mismatch, so one failing row does not hide
 * the next. Their rays differ from each other in a single field at a time, which ties a failure to
 * that field.
 */
#include "core/model/VanishRay.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Tavolin;

namespace {

using R = VanishRay::EBoxVanishRay;

VanishRay Ray(int id)
{
    // The cast lets the table also pass values with no enumerator, such as INT_MAX.
    return VanishRay({1, 2}, {3, 4}, false, kVP0, static_cast<R>(id));
}

TEST(VanishRay, RelatedRayIdsFollowTheBoxLayout)
{
    // For 1, 3, 5 and 7 each relation undoes itself: other-of-same pairs 1 with 5 and 3 with 7,
    // opposite-of-same pairs 1 with 7 and 3 with 5, opposite-of-other pairs 1 with 3 and 5 with 7.
    struct Case {
        int id;
        bool primary;
        int otherOfSame;
        int oppositeOfSame;
        int oppositeOfOther;
        int cornerOfOrigin;
    } const cases[] = {
        {1, true, 5, 7, 3, 0},
        {3, false, 7, 5, 1, 2},
        {5, false, 1, 3, 7, 6},
        {7, true, 3, 1, 5, 0},
        // Ids outside the four fall back.
        {4, false, 0, 1, 1, 0},
        {INT_MAX, false, 3, 1, 1, 0},
    };
    for (auto const& c : cases) {
        VanishRay const r = Ray(c.id);
        EXPECT_EQ(r.IsPrimary(), c.primary) << c.id;
        EXPECT_EQ(r.GetOtherOfSame(), c.otherOfSame) << c.id;
        EXPECT_EQ(r.GetOppositeOfSame(), c.oppositeOfSame) << c.id;
        EXPECT_EQ(r.GetOppositeOfOther(), c.oppositeOfOther) << c.id;
        EXPECT_EQ(r.GetCornerOfOrigin(), c.cornerOfOrigin) << c.id;
    }
}

TEST(VanishRay, EqualityToleratesTinyCoordinateDifferencesOnly)
{
    VanishRay const base({10, 20}, {300, 400}, false, kVP1, VanishRay::kRay7);
    // Changes a copy, so base stays as it was for the next row.
    auto with = [&](auto change) {
        VanishRay r = base;
        change(r);
        return r;
    };
    struct Case {
        const char* name;
        VanishRay other;
        bool equal;
    } const cases[] = {
        {"same", base, true},
        {"origin x by 1e-8", with([](VanishRay& r) { r.origin.x += 1e-8; }), true},
        {"location y by 2^-23", with([](VanishRay& r) { r.location.y = 400 + 1.1920928955078125e-07 / 2; }), true},
        {"origin y by 1e-6", with([](VanishRay& r) { r.origin.y += 1e-6; }), false},
        {"location x by 1e-3", with([](VanishRay& r) { r.location.x += 1e-3; }), false},
        {"spoofed", with([](VanishRay& r) { r.spoofed = true; }), false},
        {"vanishing point", with([](VanishRay& r) { r.vp = kVP2; }), false},
        {"id", with([](VanishRay& r) { r.id = VanishRay::kRay1; }), false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(base == c.other, c.equal) << c.name;
        EXPECT_EQ(base != c.other, !c.equal) << c.name;
    }
}

TEST(VanishRay, ScaleRayScalesOriginAndLocationComponentWise)
{
    VanishRay r({1, 2}, {3, -4}, true, kVP2, VanishRay::kRay3);
    r.ScaleRay({2, 0.5});
    EXPECT_EQ(r.origin, Point<double>(2, 1));
    EXPECT_EQ(r.location, Point<double>(6, -2));
    EXPECT_TRUE(r.spoofed);
    EXPECT_EQ(r.vp, kVP2);
    EXPECT_EQ(r.id, VanishRay::kRay3);
}

} // namespace
