#pragma once
// A photo whose camera the test knows: a pinhole camera (focal length 1200 pixels unless
// told otherwise) with its principal point at the centre of a 1600 x 1000 picture, its
// eye 1.6 m above a floor, turned about the vertical (30 degrees unless told otherwise),
// tilted down (or, negative, up) by the pitch and rolled clockwise, as seen from behind
// it, by the roll; in front of it a checkerboard floor of 4 x 4 m in squares of half a
// metre, a tiled wall standing 2.5 m high on the floor's far side, a checkerboard
// ceiling 3 m above the floor, and on the eye's left a long tiled wall running away
// from it. Worked out here from the camera alone: where a point of the scene lies in
// the picture, what the picture shows at a pixel, and where the eye stands seen from a
// corner of a plane.
//
// The scene's frame: x and y on the floor, z up, the eye at (0, 0, 1.6); the camera
// looks along (sin yaw, cos yaw) tilted down by the pitch.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "Vec3.h"

namespace support {

struct KnownCamera {
    static constexpr double kFocal = 1200;
    static constexpr double kYawDegrees = 30;
    static constexpr double kEyeHeight = 1.6;
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1000;
    // The floor's corners, the near one first and then around it: to the right, the
    // far right one, the far left one. The wall stands on the far side, from corner 3
    // to corner 2.
    static constexpr double kFloor[4][2] = {{0.5, 6}, {4.5, 6}, {4.5, 10}, {0.5, 10}};
    static constexpr double kWallHeight = 2.5;
    static constexpr double kCeilingHeight = 3;
    // The left wall: the plane x = -2 from y = 3 to y = 12, 3 m high.
    static constexpr double kSideWallX = -2;
    static constexpr double kSideWallFrom = 3, kSideWallTo = 12, kSideWallHeight = 3;

    double pitchDegrees = 0; // down when positive
    double yawDegrees = kYawDegrees;
    double focal = kFocal;
    double rollDegrees = 0;

    Vec3 Eye() const { return {0, 0, kEyeHeight}; }
    Vec3 Ahead() const
    {
        double const yaw = Radians(yawDegrees), pitch = Radians(pitchDegrees);
        return {std::sin(yaw) * std::cos(pitch), std::cos(yaw) * std::cos(pitch), -std::sin(pitch)};
    }
    // The picture's axes: level ones turned by the roll.
    Vec3 Right() const
    {
        double const r = Radians(rollDegrees);
        return Minus(Times(LevelRight(), std::cos(r)), Times(LevelUp(), std::sin(r)));
    }
    Vec3 Up() const
    {
        double const r = Radians(rollDegrees);
        return Plus(Times(LevelRight(), std::sin(r)), Times(LevelUp(), std::cos(r)));
    }

    PicturePoint Project(Vec3 p) const
    {
        Vec3 const d = Minus(p, Eye());
        double const depth = Dot(d, Ahead());
        return {kWidth / 2.0 + focal * Dot(d, Right()) / depth, kHeight / 2.0 - focal * Dot(d, Up()) / depth};
    }

    static Vec3 FloorCorner(int i) { return {kFloor[i & 3][0], kFloor[i & 3][1], 0}; }
    // The wall's corners: its foot on the floor's far side from left to right, then its
    // top from right to left.
    static Vec3 WallCorner(int i)
    {
        Vec3 const c[4] = {FloorCorner(3), FloorCorner(2), Plus(FloorCorner(2), {0, 0, kWallHeight}),
                           Plus(FloorCorner(3), {0, 0, kWallHeight})};
        return c[i & 3];
    }
    // The ceiling's corners, above the floor's.
    static Vec3 CeilingCorner(int i) { return Plus(FloorCorner(i), {0, 0, kCeilingHeight}); }
    // The left wall's corners: its foot from near to far, then its top from far to near.
    static Vec3 SideWallCorner(int i)
    {
        Vec3 const c[4] = {{kSideWallX, kSideWallFrom, 0},
                           {kSideWallX, kSideWallTo, 0},
                           {kSideWallX, kSideWallTo, kSideWallHeight},
                           {kSideWallX, kSideWallFrom, kSideWallHeight}};
        return c[i & 3];
    }

    // The angle of view across the picture's width, in degrees.
    double WidthAngle() const { return 2 * std::atan(kWidth / 2.0 / focal) * 180 / std::numbers::pi; }

    // The picture as 8-bit RGB rows, one sample at each pixel's centre.
    std::vector<std::uint8_t> Render() const
    {
        std::vector<std::uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px) {
                std::array<std::uint8_t, 3> const c = Shade(px + 0.5, py + 0.5);
                std::uint8_t* out = &rgb[(std::size_t(py) * kWidth + std::size_t(px)) * 3];
                out[0] = c[0], out[1] = c[1], out[2] = c[2];
            }
        return rgb;
    }

    // What the picture shows at a point: the nearest of the walls, the ceiling and the
    // floor's squares, else the ground around the floor, else the sky.
    std::array<std::uint8_t, 3> Shade(double px, double py) const
    {
        using Colour = std::array<std::uint8_t, 3>;
        Vec3 const ray =
            Plus(Times(Ahead(), focal), Minus(Times(Right(), px - kWidth / 2.0), Times(Up(), py - kHeight / 2.0)));
        auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
        auto tiled = [](double u, double v) { return std::fmod(u, 0.5) < 0.02 || std::fmod(v, 0.5) < 0.02; };
        double nearest = std::numeric_limits<double>::infinity();
        Colour seen = ray[2] < 0 ? Colour{92, 104, 112} : Colour{206, 214, 224};
        // The plane where the ray's coordinate on the axis reaches the value, where the
        // ray meets it ahead, within the surface and nearer than anything met before.
        auto consider = [&](int axis, double value, auto inside, auto colour) {
            if (ray[std::size_t(axis)] == 0)
                return;
            double const t = (value - Eye()[std::size_t(axis)]) / ray[std::size_t(axis)];
            Vec3 const at = Plus(Eye(), Times(ray, t));
            if (t > 0 && t < nearest && inside(at)) {
                nearest = t;
                seen = colour(at);
            }
        };
        double const farSide = kFloor[2][1];
        consider(
            1, farSide,
            [&](Vec3 at) { return within(at[0], kFloor[0][0], kFloor[1][0]) && within(at[2], 0, kWallHeight); },
            [&](Vec3 at) {
                return tiled(at[0], at[2]) ? Colour{236, 236, 236} : Colour{90, 130, 180};
            });
        consider(
            0, kSideWallX,
            [&](Vec3 at) { return within(at[1], kSideWallFrom, kSideWallTo) && within(at[2], 0, kSideWallHeight); },
            [&](Vec3 at) {
                return tiled(at[1], at[2]) ? Colour{236, 236, 236} : Colour{180, 120, 90};
            });
        for (double height : {0.0, kCeilingHeight})
            consider(
                2, height,
                [&](Vec3 at) {
                    return within(at[0], kFloor[0][0], kFloor[1][0]) && within(at[1], kFloor[0][1], farSide);
                },
                [&](Vec3 at) {
                    return DarkSquareAt(at[0], at[1]) ? Colour{62, 54, 48} : Colour{214, 204, 184};
                });
        return seen;
    }

    // The floor's squares, half a metre wide, alternate from a light one at its near corner.
    static bool DarkSquareAt(double x, double y)
    {
        return ((int(std::floor((x - kFloor[0][0]) / 0.5)) + int(std::floor((y - kFloor[0][1]) / 0.5))) & 1) != 0;
    }

private:
    Vec3 LevelRight() const
    {
        double const yaw = Radians(yawDegrees);
        return {std::cos(yaw), -std::sin(yaw), 0};
    }
    Vec3 LevelUp() const { return Cross(LevelRight(), Ahead()); }
};

} // namespace support
