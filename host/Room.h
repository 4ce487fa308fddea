#pragma once
// The room edited when no image is given: a box seen from inside in one-point
// perspective, a checkerboard floor and patterned walls, the same every time.
#include "host/PngFile.h"

namespace Host {

constexpr int kRoomWidth = 1600;
constexpr int kRoomHeight = 1000;

PngImage MakeRoom();

// The room's file in the host's data folder, written there once for each generation of
// the picture: a room an earlier build drew moves aside to room-earlier.png (with its
// planes) and the present one takes its place. Answers whether that happened.
constexpr int kRoomGeneration = 2;
std::string RoomPath();
std::string EarlierRoomPath(const std::string& path);
bool EnsureRoom(const std::string& path);

} // namespace Host
