#pragma once
// A photo whose camera the test knows: a pinhole camera of focal length 1200 pixels
// with its principal point at the centre of a 1600 x 1000 picture, its eye 1.6 m above
// a floor, turned 30 degrees about the vertical and tilted down (or, negative, up) by
// the pitch; in front of it a checkerboard floor of 4 x 4 m in squares of half a metre
// and a tiled wall standing 2.5 m high on the floor's far side. Worked out here from
// the camera alone: where a point of the scene lies in the picture, what the picture
// shows at a pixel, and where the eye stands seen from a corner of a plane.
//
// The scene's frame: x and y on the floor, z up, the eye at (0, 0, 1.6); the camera
// looks along (sin 30, cos 30) tilted down by the pitch.
#include <array>
#include <cmath>
#include <cstdint>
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

    double pitchDegrees = 0; // down when positive

    Vec3 Eye() const { return {0, 0, kEyeHeight}; }
    Vec3 Ahead() const
    {
        double const yaw = Radians(kYawDegrees), pitch = Radians(pitchDegrees);
        return {std::sin(yaw) * std::cos(pitch), std::cos(yaw) * std::cos(pitch), -std::sin(pitch)};
    }
    Vec3 Right() const
    {
        double const yaw = Radians(kYawDegrees);
        return {std::cos(yaw), -std::sin(yaw), 0};
    }
    Vec3 Up() const { return Cross(Right(), Ahead()); }

    PicturePoint Project(Vec3 p) const
    {
        Vec3 const d = Minus(p, Eye());
        double const depth = Dot(d, Ahead());
        return {kWidth / 2.0 + kFocal * Dot(d, Right()) / depth, kHeight / 2.0 - kFocal * Dot(d, Up()) / depth};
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

    // The angle of view across the picture's width, in degrees.
    static double WidthAngle() { return 2 * std::atan(kWidth / 2.0 / kFocal) * 180 / std::numbers::pi; }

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

    // What the picture shows at a point: the wall, else the floor's squares, else the
    // ground around the floor, else the sky.
    std::array<std::uint8_t, 3> Shade(double px, double py) const
    {
        Vec3 const ray =
            Plus(Times(Ahead(), kFocal), Minus(Times(Right(), px - kWidth / 2.0), Times(Up(), py - kHeight / 2.0)));
        auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
        double const farSide = kFloor[2][1];
        if (ray[1] > 0) {
            Vec3 const at = Plus(Eye(), Times(ray, farSide / ray[1]));
            if (within(at[0], kFloor[0][0], kFloor[1][0]) && within(at[2], 0, kWallHeight)) {
                bool const grout = std::fmod(at[0], 0.5) < 0.02 || std::fmod(at[2], 0.5) < 0.02;
                return grout ? std::array<std::uint8_t, 3>{236, 236, 236} : std::array<std::uint8_t, 3>{90, 130, 180};
            }
        }
        if (ray[2] < 0) {
            Vec3 const at = Plus(Eye(), Times(ray, kEyeHeight / -ray[2]));
            if (within(at[0], kFloor[0][0], kFloor[1][0]) && within(at[1], kFloor[0][1], farSide))
                return DarkSquareAt(at[0], at[1]) ? std::array<std::uint8_t, 3>{62, 54, 48}
                                                  : std::array<std::uint8_t, 3>{214, 204, 184};
            return {92, 104, 112};
        }
        return {206, 214, 224};
    }

    // The floor's squares, half a metre wide, alternate from a light one at its near corner.
    static bool DarkSquareAt(double x, double y)
    {
        return ((int(std::floor((x - kFloor[0][0]) / 0.5)) + int(std::floor((y - kFloor[0][1]) / 0.5))) & 1) != 0;
    }
};

} // namespace support
