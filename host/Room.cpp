#include "host/Room.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <cmath>

#include "host/HostFailure.h"
#include "host/HostFiles.h"
#include "host/PrivateFiles.h"

namespace Host {

namespace {

// Camera at the origin looking along +z, y up, its principal point at the image's
// centre as the editor assumes for the centre of projection, so that planes torn off
// the room's floor stand as its walls do; the floor 1.6 below the eye, the ceiling 1.4
// above, side walls 2 to either side, the back wall 8 ahead.
constexpr double kFocal = 1000;
constexpr double kCentreX = kRoomWidth / 2.0;
constexpr double kHorizon = kRoomHeight / 2.0;
constexpr double kEyeHeight = 1.6;
constexpr double kCeiling = 1.4;
constexpr double kHalfWidth = 2.0;
constexpr double kDepth = 8.0;
constexpr double kSquare = 0.5;

struct Rgb {
    double r, g, b;
};

int Cell(double v, double size)
{
    return int(std::floor(v / size));
}

Rgb Shade(double px, double py)
{
    double dx = (px - kCentreX) / kFocal;
    double dy = (kHorizon - py) / kFocal; // up is positive
    double best = kDepth; // the back wall
    int surface = 0;
    if (dy < 0 && -kEyeHeight / dy < best)
        best = -kEyeHeight / dy, surface = 1;
    if (dy > 0 && kCeiling / dy < best)
        best = kCeiling / dy, surface = 2;
    if (dx < 0 && -kHalfWidth / dx < best)
        best = -kHalfWidth / dx, surface = 3;
    if (dx > 0 && kHalfWidth / dx < best)
        best = kHalfWidth / dx, surface = 3;
    double x = dx * best, y = dy * best, z = best;
    switch (surface) {
    case 1: {
        bool dark = ((Cell(x, kSquare) + Cell(z, kSquare)) & 1) != 0;
        return dark ? Rgb{62, 54, 48} : Rgb{214, 204, 184};
    }
    case 2:
        return Rgb{232, 230, 224};
    case 3: {
        // Bricks in courses of 0.1, each 0.3 long, every other course shifted by half.
        int course = Cell(y + kEyeHeight, 0.1);
        double along = z + (course & 1 ? 0.15 : 0.0);
        double inCourse = std::fmod(y + kEyeHeight, 0.1);
        double inBrick = std::fmod(along, 0.3);
        bool mortar = inCourse < 0.012 || inBrick < 0.012;
        return mortar ? Rgb{200, 196, 188} : Rgb{150, 72, 52};
    }
    default: {
        // Square tiles 0.4 wide in two blues with thin grout.
        double u = x + kHalfWidth, v = y + kEyeHeight;
        bool grout = std::fmod(u, 0.4) < 0.02 || std::fmod(v, 0.4) < 0.02;
        if (grout)
            return Rgb{236, 236, 236};
        return ((Cell(u, 0.4) + Cell(v, 0.4)) & 1) ? Rgb{70, 110, 160} : Rgb{110, 150, 200};
    }
    }
}

} // namespace

PngImage MakeRoom()
{
    PngImage image;
    image.width = kRoomWidth;
    image.height = kRoomHeight;
    image.depth = 8;
    image.channels = 3;
    image.pixels.resize(image.RowBytes() * std::size_t(kRoomHeight));
    constexpr int kSamples = 3; // per axis, for smooth edges
    for (int py = 0; py < kRoomHeight; ++py) {
        for (int px = 0; px < kRoomWidth; ++px) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Rgb c = Shade(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples);
                    sum.r += c.r, sum.g += c.g, sum.b += c.b;
                }
            std::uint8_t* out = image.pixels.data() + (std::size_t(py) * kRoomWidth + std::size_t(px)) * 3;
            constexpr double n = kSamples * kSamples;
            out[0] = std::uint8_t(std::lround(sum.r / n));
            out[1] = std::uint8_t(std::lround(sum.g / n));
            out[2] = std::uint8_t(std::lround(sum.b / n));
        }
    }
    return image;
}

std::string RoomPath()
{
    return DataFolderPath() + "/room.png";
}

std::string EarlierRoomPath(const std::string& path)
{
    return FolderOf(path) + "/room-earlier.png";
}

bool EnsureRoom(const std::string& path)
{
    const std::string stamp = path + ".generation";
    const std::string generation = std::to_string(kRoomGeneration) + "\n";
    bool movedAside = false;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (ReadPrivateFile(stamp, 64) == generation)
            return false;
        // A room an earlier build drew (and perhaps edited) moves aside with its planes,
        // so the user keeps that work and the editor meets the room it expects.
        const std::string earlier = EarlierRoomPath(path);
        if (rename(path.c_str(), earlier.c_str()) != 0)
            throw HostFailure(path + ": cannot move it aside to " + earlier + ": " + strerror(errno));
        const std::string planes = SidecarPath(path);
        if (lstat(planes.c_str(), &st) == 0 && rename(planes.c_str(), SidecarPath(earlier).c_str()) != 0)
            throw HostFailure(planes + ": cannot move it aside: " + strerror(errno));
        movedAside = true;
    }
    MakeFolders(FolderOf(path));
    WriteFileAtomically(path, EncodePng(MakeRoom(), HostPngOptions()), 0644);
    WriteFileAtomically(stamp, generation);
    return movedAside;
}

} // namespace Host
