#pragma once
// A camera as a 3-D program reads it from a 3DS file or the exchange file, and the
// scene's points as it shows them; and where a point of a known scene stands in the
// exported one.
#include "Vec3.h"

namespace support {

// It looks from the location at the target, upright about the world's z axis and
// then turned by the roll, clockwise as seen from behind it; the width angle spans
// the picture's width, whose centre is the view axis.
struct ReaderCamera {
    Vec3 location;
    Vec3 target;
    double roll;
    double widthAngle;

    PicturePoint Project(Vec3 p, double width, double height) const
    {
        Vec3 const ahead = Unit(Minus(target, location));
        Vec3 const right0 = Unit(Cross(ahead, {0, 0, 1}));
        Vec3 const up0 = Cross(right0, ahead);
        double const r = Radians(roll);
        Vec3 const right = Minus(Times(right0, std::cos(r)), Times(up0, std::sin(r)));
        Vec3 const up = Plus(Times(right0, std::sin(r)), Times(up0, std::cos(r)));
        double const focal = width / 2 / std::tan(Radians(widthAngle) / 2);
        Vec3 const d = Minus(p, location);
        double const depth = Dot(d, ahead);
        return {width / 2 + focal * Dot(d, right) / depth, height / 2 - focal * Dot(d, up) / depth};
    }
};

// Where a point of the scene stands in an exported scene that holds the plane whose
// corners 0, 1 and 2 are world[0..2] at exported[0..2]: the similarity that takes the
// one onto the other, without a mirror (a 3-D program's frame is right-handed), turns,
// scales and moves the point with the plane.
inline Vec3 IntoExported(Vec3 p, Vec3 const (&world)[3], Vec3 const (&exported)[3])
{
    auto frame = [](Vec3 const(&c)[3], Vec3(&axes)[3]) {
        axes[0] = Unit(Minus(c[1], c[0]));
        Vec3 const w = Minus(c[2], c[0]);
        axes[1] = Unit(Minus(w, Times(axes[0], Dot(w, axes[0]))));
        axes[2] = Cross(axes[0], axes[1]);
        return Norm(Minus(c[1], c[0]));
    };
    Vec3 from[3], to[3];
    double const scale = frame(exported, to) / frame(world, from);
    Vec3 const d = Minus(p, world[0]);
    Vec3 out = exported[0];
    for (int k = 0; k < 3; ++k)
        out = Plus(out, Times(to[k], scale * Dot(d, from[k])));
    return out;
}

// The signed distance of p from the plane through c[0], c[1] and c[2], positive on the
// side of (c[1] - c[0]) x (c[2] - c[0]).
inline double FromPlane(Vec3 p, Vec3 const (&c)[3])
{
    return Dot(Minus(p, c[0]), Unit(Cross(Minus(c[1], c[0]), Minus(c[2], c[0]))));
}

// An exported camera's location against the eye that took the photo: where the eye
// stands in the exported scene (world: the plane's corners 0, 1, 2 in the photo's
// scene, exported: the same corners in the file), how far that is from corner 0, and
// the distances of the two from the plane, in the scene's units.
struct EyeAgainstPhoto {
    Vec3 eye;
    double reach = 0;
    double miss = 0;
    double fromPlane = 0;
    double eyeFromPlane = 0;

    EyeAgainstPhoto(Vec3 location, Vec3 photoEye, Vec3 const (&world)[3], Vec3 const (&exported)[3])
        : eye(IntoExported(photoEye, world, exported))
    {
        reach = Norm(Minus(eye, exported[0]));
        miss = Norm(Minus(location, eye));
        double const scale = Norm(Minus(exported[1], exported[0])) / Norm(Minus(world[1], world[0]));
        fromPlane = FromPlane(location, exported) / scale;
        eyeFromPlane = FromPlane(photoEye, world);
    }
};

} // namespace support
