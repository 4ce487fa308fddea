#pragma once
// The room edited when no image is given: a box seen from inside in one-point
// perspective, a checkerboard floor and patterned walls, the same every time.
#include "host/PngFile.h"

namespace Host {

constexpr int kRoomWidth = 1600;
constexpr int kRoomHeight = 1000;

PngImage MakeRoom();

// The room's file in the host's data folder, written there once.
std::string RoomPath();
void EnsureRoom(const std::string& path);

} // namespace Host
