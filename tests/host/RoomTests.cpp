#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/Room.h"
#include "support/RoomPicture.h"

namespace {

using support::ImageSpot;
using support::RoomPoint;

TEST(Room, IsTheSameEveryTime)
{
    Host::PngImage a = Host::MakeRoom();
    Host::PngImage b = Host::MakeRoom();
    EXPECT_EQ(a.width, Host::kRoomWidth);
    EXPECT_EQ(a.height, Host::kRoomHeight);
    EXPECT_EQ(a.pixels, b.pixels);
}

// The pixel a pixel and a half from a point of a line of the picture, along the line's
// normal towards the point toward: wholly on that side, so that its supersamples are of
// one colour only when the line lies within about a pixel of where the camera puts it.
ImageSpot Beside(ImageSpot on, ImageSpot along, ImageSpot toward)
{
    const double n = std::hypot(along.x, along.y);
    double nx = -along.y / n, ny = along.x / n;
    if (nx * (toward.x - on.x) + ny * (toward.y - on.y) < 0)
        nx = -nx, ny = -ny;
    return {on.x + 1.5 * nx, on.y + 1.5 * ny};
}

// The sides of the floor's squares, half a metre apart, lie where the room's camera puts
// them: across every inner side, at the middle of each square it bounds, the square on
// either side shows whole in its own colour. The squares' sides then run to two
// vanishing points on the horizon through the picture's centre, the camera's.
TEST(Room, TheFloorsSquaresLieWhereTheRoomsCameraSeesThem)
{
    const Host::PngImage room = Host::MakeRoom();
    int checked = 0;
    for (int across = 0; across < 2; ++across) {
        // across 0: the sides x = k / 2 running in depth; 1: the sides z = k / 2.
        const double length = across ? Host::kRoomFloorWidth : Host::kRoomFloorDepth;
        const double width = across ? Host::kRoomFloorDepth : Host::kRoomFloorWidth;
        for (int k = 1; k < int(width / 0.5); ++k)
            for (double t = 0.25; t < length; t += 0.5) {
                auto floor = [&](double u, double v) { return across ? RoomPoint(v, 0, u) : RoomPoint(u, 0, v); };
                const double u = k * 0.5;
                const ImageSpot on = floor(u, t), ahead = floor(u, t + 0.01);
                const ImageSpot along{ahead.x - on.x, ahead.y - on.y};
                for (double side : {-0.25, 0.25}) {
                    const double x = across ? t : u + side, z = across ? u + side : t;
                    const ImageSpot at = Beside(on, along, RoomPoint(x, 0, z));
                    EXPECT_TRUE(support::IsFloorSquare(support::RoomPixel(room, at), support::DarkSquareAt(x, z)))
                        << "the square at " << x << ", " << z << " beside the side " << (across ? "z" : "x") << " = "
                        << u << ", at " << at.x << ", " << at.y;
                    ++checked;
                }
            }
    }
    EXPECT_GT(checked, 200);
}

// The floor's corners are all in the picture, its edges meet the ground, and the two
// walls stand upright on its far sides: their seam, and the near end of the brick wall,
// are columns of the picture from the floor to the walls' top.
TEST(Room, TheFloorsCornersAreInThePictureAndItsWallsStandUpright)
{
    const Host::PngImage room = Host::MakeRoom();
    for (int i = 0; i < 4; ++i) {
        const ImageSpot corner = support::FloorCorner(i);
        EXPECT_GT(corner.x, 50) << "corner " << i;
        EXPECT_LT(corner.x, room.width - 50) << "corner " << i;
        EXPECT_GT(corner.y, room.height / 2.0 + 50) << "corner " << i << " below the horizon";
        EXPECT_LT(corner.y, room.height - 30) << "corner " << i;
    }
    // Just inside the floor at its near corner, its square; beyond its near edges, ground.
    const ImageSpot inside = RoomPoint(0.05, 0, 0.05), outside = RoomPoint(-0.05, 0, -0.05);
    EXPECT_TRUE(support::IsFloorSquare(support::RoomPixel(room, inside), false));
    EXPECT_FALSE(support::IsFloorSquare(support::RoomPixel(room, outside), false));
    EXPECT_FALSE(support::IsFloorSquare(support::RoomPixel(room, outside), true));

    auto bluish = [](const std::uint8_t* p) { return p[2] >= p[0]; };
    const double w = Host::kRoomFloorWidth, d = Host::kRoomFloorDepth;
    for (double y = 0.15; y < Host::kRoomWallHeight; y += 0.2) {
        const ImageSpot seam = RoomPoint(w, y, d), foot = RoomPoint(w, 0, d);
        EXPECT_DOUBLE_EQ(seam.x, foot.x) << "a level camera keeps uprights upright";
        EXPECT_TRUE(bluish(support::RoomPixel(room, {seam.x - 1.5, seam.y}))) << "the tiled wall left of the seam";
        EXPECT_FALSE(bluish(support::RoomPixel(room, {seam.x + 1.5, seam.y}))) << "the brick wall right of it";
        const ImageSpot end = RoomPoint(w, y, 0);
        EXPECT_FALSE(bluish(support::RoomPixel(room, {end.x - 1.5, end.y}))) << "the brick wall's near end";
        EXPECT_TRUE(bluish(support::RoomPixel(room, {end.x + 1.5, end.y}))) << "the sky or ground beyond it";
    }
}

} // namespace
