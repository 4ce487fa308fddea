#pragma once
// The sample room as its camera sees it, worked out here from the room's camera and
// sizes alone (a pinhole projection, where the room's picture is cast ray by ray):
// where a point of the room lies in the picture, the true angle of view across it, and
// what the picture holds at a point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "host/PngFile.h"
#include "host/Room.h"

namespace support {

struct ImageSpot {
    double x = 0, y = 0;
};

// The picture's point (pixels from its top-left corner) of the room's point (x, y, z).
inline ImageSpot RoomPoint(double x, double y, double z)
{
    const Host::RoomCamera& c = Host::kRoomCamera;
    const double yaw = c.yawDegrees * std::numbers::pi / 180;
    const double px = x - c.eyeX, py = y - c.eyeHeight, pz = z - c.eyeZ;
    const double ahead = px * std::sin(yaw) + pz * std::cos(yaw);
    const double right = px * std::cos(yaw) - pz * std::sin(yaw);
    return {Host::kRoomWidth / 2.0 + c.focal * right / ahead, Host::kRoomHeight / 2.0 - c.focal * py / ahead};
}

// The floor's corners in the picture: the one nearest the camera, then around it to the
// right, the far corner, and the left one.
inline ImageSpot FloorCorner(int i)
{
    const double w = Host::kRoomFloorWidth, d = Host::kRoomFloorDepth;
    const double corners[4][2] = {{0, 0}, {w, 0}, {w, d}, {0, d}};
    return RoomPoint(corners[i & 3][0], 0, corners[i & 3][1]);
}

// The angle of view across the picture's width, in degrees.
inline double RoomAngleOfView()
{
    return 2 * std::atan(Host::kRoomWidth / 2.0 / Host::kRoomCamera.focal) * 180 / std::numbers::pi;
}

inline const std::uint8_t* RoomPixel(const Host::PngImage& room, int x, int y)
{
    return room.pixels.data()
        + (std::size_t(y) * std::size_t(room.width) + std::size_t(x)) * std::size_t(room.channels);
}

inline double Luma(const Host::PngImage& room, int x, int y)
{
    const std::uint8_t* p = RoomPixel(room, x, y);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// The pixel that holds the picture's point.
inline const std::uint8_t* RoomPixel(const Host::PngImage& room, ImageSpot at)
{
    return RoomPixel(room, int(std::floor(at.x)), int(std::floor(at.y)));
}

// Whether the pixel is one of the floor's two squares, and the dark one when asked.
inline bool IsFloorSquare(const std::uint8_t* p, bool dark)
{
    const int want[2][3] = {{214, 204, 184}, {62, 54, 48}};
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(p[c]) - want[dark][c]) > 3)
            return false;
    return true;
}

// The floor's square that holds the floor's point (x, z) is dark: the squares, half a
// metre wide, alternate from a light one at the near corner.
inline bool DarkSquareAt(double x, double z)
{
    return ((int(std::floor(x / 0.5)) + int(std::floor(z / 0.5))) & 1) != 0;
}

} // namespace support
