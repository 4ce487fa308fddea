#pragma once
// The room edited when no image is given: the corner of a room seen from beyond its
// missing near walls, a checkerboard floor with a brick wall and a tiled wall standing
// on its far sides, in two-point perspective, the same every time.
#include "host/PngFile.h"

namespace Host {

constexpr int kRoomWidth = 1600;
constexpr int kRoomHeight = 1000;

// The camera the room is drawn with, in the room's frame: x along the floor's width, y
// up, z along its depth, lengths in metres, the floor's corners at (0, 0, 0), (width, 0,
// 0), (width, 0, depth) and (0, 0, depth). The camera stands level in front of the floor
// and is turned about the vertical by the yaw from the room's z axis towards its x
// axis, so that the floor's two directions vanish on the horizon through the picture's
// centre and its uprights stay upright; its principal point is the picture's centre,
// where the editor puts the centre of projection, and its focal length is in pixels.
struct RoomCamera {
    double focal = 1000;
    double yawDegrees = 35;
    double eyeX = -1.8, eyeHeight = 2.0, eyeZ = -4.4;
};
constexpr RoomCamera kRoomCamera{};
constexpr double kRoomFloorWidth = 5.0;
constexpr double kRoomFloorDepth = 4.0;
constexpr double kRoomWallHeight = 3.0;

PngImage MakeRoom();

// The room's file in the host's data folder, written there once for each generation of
// the picture: a room an earlier build drew moves aside to room-earlier.png (with its
// planes) and the present one takes its place. Answers whether that happened.
constexpr int kRoomGeneration = 3;
std::string RoomPath();
std::string EarlierRoomPath(const std::string& path);
bool EnsureRoom(const std::string& path);

} // namespace Host
