// The plane demo: builds a perspective plane from four corners given on the
// command line (in order around the outline) and prints its geometry; with
// "group", prints a two-plane group instead; with "tools", draws a box of three
// planes with the plane tools and prints its saved-planes text.
#include "demo/GroupDemo.h"
#include "demo/ToolsDemo.h"

#include "core/model/LineGeometry.h"
#include "core/model/SurfaceBox.h"
#include "core/model/TransformMatrix.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>

using namespace Tavolin;

namespace {

void Usage(std::FILE* to)
{
    std::fputs("usage: orthelion-demo x0 y0 x1 y1 x2 y2 x3 y3   (four corners around the outline)\n"
               "       orthelion-demo group                     (a ground plane and a wall)\n"
               "       orthelion-demo tools                     (a box of three planes drawn with the plane tools)\n"
               "       orthelion-demo --help                    (this text)\n",
               to);
}

std::optional<double> ParseNumber(char const* text)
{
    errno = 0;
    char* end = nullptr;
    double const v = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// The edges of a pair meet at a vanishing point, or are parallel (spoofed rays
// that end at their own far corner).
SurfaceBox BoxFromOutline(std::array<Point<double>, 4> const& o)
{
    // Outline order 0, 1, 3, 2 of the box.
    Point<double> const c0 = o[0], c1 = o[1], c3 = o[2], c2 = o[3];
    Point<double> v0, v1;
    bool const real0 = CrossLines(c0, c1 - c0, c2, c3 - c2, v0);
    bool const real1 = CrossLines(c0, c2 - c0, c1, c3 - c1, v1);
    return SurfaceBox(VanishRay(c0, real0 ? v0 : c1, !real0, kVP0, VanishRay::kRay1),
                      VanishRay(c2, real0 ? v0 : c3, !real0, kVP0, VanishRay::kRay5),
                      VanishRay(c0, real1 ? v1 : c2, !real1, kVP1, VanishRay::kRay7),
                      VanishRay(c1, real1 ? v1 : c3, !real1, kVP1, VanishRay::kRay3));
}

// Corner 0 has to be the corner farthest from both vanishing points: try each
// corner as the origin, in both directions around the outline, and keep the first
// valid plane (or the plane as given when none is).
SurfaceBox OrientedBox(std::array<Point<double>, 4> const& outline)
{
    for (int dir : {1, -1}) {
        for (int start = 0; start < 4; ++start) {
            std::array<Point<double>, 4> o;
            for (int i = 0; i < 4; ++i) {
                o[i] = outline[((start + dir * i) % 4 + 4) % 4];
            }
            SurfaceBox box = BoxFromOutline(o);
            if (box.IsValid()) {
                return box;
            }
        }
    }
    return BoxFromOutline(outline);
}

void PrintPoint(Point<double> const& p)
{
    std::printf("(%.6g, %.6g)", p.x, p.y);
}

void Print(SurfaceBox const& box)
{
    Box<double> const b = box.GetBox();
    std::printf("box:");
    for (int i = 0; i < 4; ++i) {
        std::printf(" c%d ", i);
        PrintPoint(b[i]);
    }
    std::printf("\nvalid: %s\n", box.IsValid() ? "yes" : "no");
    for (auto id : {VanishRay::kRay1, VanishRay::kRay5, VanishRay::kRay7, VanishRay::kRay3}) {
        VanishRay const r = box.GetVanishRay(id);
        std::printf("vanish ray %d: origin ", static_cast<int>(id));
        PrintPoint(r.origin);
        std::printf(" toward ");
        PrintPoint(r.location);
        std::printf(" vanishing point %d%s\n", static_cast<int>(r.vp), r.spoofed ? " (spoofed)" : "");
    }
    for (EVanishPoint vp : box.GetVanishPointsSet()) {
        std::printf("vanishing point %d: ", static_cast<int>(vp));
        PrintPoint(box.GetVPLocationCache(vp, false));
        std::printf("%s\n", box.VanishPointIsSpoofed(vp) ? " (parallel edges)" : "");
    }
    std::printf("projection type: %d\n", box.GetProjectionType());
    TransformMatrix const m = CreateMatrix(b);
    std::printf("unit-square matrix:\n");
    for (int row = 0; row < 3; ++row) {
        std::printf("  %14.8g %14.8g %14.8g\n", m[row * 3], m[row * 3 + 1], m[row * 3 + 2]);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        Usage(stdout);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "tools") {
        return RunToolsDemo();
    }
    if (argc == 2 && std::string_view(argv[1]) == "group") {
        return RunGroupDemo();
    }
    if (argc != 9) {
        std::fprintf(stderr, "orthelion-demo: expected 8 numbers, got %d arguments\n", argc - 1);
        Usage(stderr);
        return 2;
    }
    std::array<Point<double>, 4> outline;
    for (int i = 0; i < 4; ++i) {
        std::optional<double> xy[2];
        for (int k = 0; k < 2; ++k) {
            int const arg = 1 + 2 * i + k;
            xy[k] = ParseNumber(argv[arg]);
            if (!xy[k]) {
                std::fprintf(stderr, "orthelion-demo: argument %d (%c%d) \"%s\" is not a finite number\n", arg,
                             k == 0 ? 'x' : 'y', i, argv[arg]);
                Usage(stderr);
                return 2;
            }
        }
        outline[i] = {*xy[0], *xy[1]};
    }
    try {
        SurfaceBox const box = OrientedBox(outline);
        if (!box.IsValid()) {
            std::fputs("orthelion-demo: these corners make no valid perspective plane\n", stderr);
            return 1;
        }
        Print(box);
    } catch (std::exception const& e) {
        std::fprintf(stderr, "orthelion-demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
