#include "host/Room.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <cmath>
#include <numbers>

#include "host/HostFailure.h"
#include "host/HostFiles.h"
#include "host/PrivateFiles.h"

namespace Host {

namespace {

constexpr double kCentreX = kRoomWidth / 2.0;
constexpr double kHorizon = kRoomHeight / 2.0;
constexpr double kSquare = 0.5;

struct Rgb {
    double r, g, b;
};

int Cell(double v, double size)
{
    return int(std::floor(v / size));
}

Rgb Floor(double x, double z)
{
    bool dark = ((Cell(x, kSquare) + Cell(z, kSquare)) & 1) != 0;
    return dark ? Rgb{62, 54, 48} : Rgb{214, 204, 184};
}

// Bricks in courses of 0.1, each 0.3 long, every other course shifted by half.
Rgb Bricks(double along, double y)
{
    int course = Cell(y, 0.1);
    along += course & 1 ? 0.15 : 0.0;
    bool mortar = y - 0.1 * course < 0.012 || along - 0.3 * std::floor(along / 0.3) < 0.012;
    return mortar ? Rgb{200, 196, 188} : Rgb{150, 72, 52};
}

// Square tiles 0.4 wide in two blues with thin grout.
Rgb Tiles(double u, double v)
{
    bool grout = u - 0.4 * Cell(u, 0.4) < 0.02 || v - 0.4 * Cell(v, 0.4) < 0.02;
    if (grout)
        return Rgb{236, 236, 236};
    return ((Cell(u, 0.4) + Cell(v, 0.4)) & 1) ? Rgb{70, 110, 160} : Rgb{110, 150, 200};
}

// What the camera sees through a point of the picture: the nearest of the floor, the
// brick wall on the floor's right side (x = width), the tiled wall on its far side (z =
// depth) and the plain ground around them; the sky where the ray meets none.
Rgb Shade(double px, double py)
{
    const RoomCamera& c = kRoomCamera;
    const double yaw = c.yawDegrees * std::numbers::pi / 180;
    const double side = px - kCentreX, up = kHorizon - py;
    const double dx = c.focal * std::sin(yaw) + side * std::cos(yaw);
    const double dy = up;
    const double dz = c.focal * std::cos(yaw) - side * std::sin(yaw);
    double best = INFINITY;
    Rgb colour{206, 214, 224};
    auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    if (dy < 0) {
        const double t = c.eyeHeight / -dy;
        const double x = c.eyeX + t * dx, z = c.eyeZ + t * dz;
        best = t;
        colour = within(x, 0, kRoomFloorWidth) && within(z, 0, kRoomFloorDepth) ? Floor(x, z) : Rgb{92, 104, 112};
    }
    if (dx > 0) {
        const double t = (kRoomFloorWidth - c.eyeX) / dx;
        const double y = c.eyeHeight + t * dy, z = c.eyeZ + t * dz;
        if (t < best && within(y, 0, kRoomWallHeight) && within(z, 0, kRoomFloorDepth))
            best = t, colour = Bricks(z, y);
    }
    if (dz > 0) {
        const double t = (kRoomFloorDepth - c.eyeZ) / dz;
        const double x = c.eyeX + t * dx, y = c.eyeHeight + t * dy;
        if (t < best && within(x, 0, kRoomFloorWidth) && within(y, 0, kRoomWallHeight))
            best = t, colour = Tiles(x, y);
    }
    return colour;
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
