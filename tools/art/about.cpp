// Draws the about box's picture, resources/About.png (400 x 350): a perspective
// floor and back wall over a dusk sky above, a plain light band below for the texts.
// Run by hand when the picture changes: orth-about-art resources/About.png
#include <cairo.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 400, kHeight = 350;
constexpr double kHorizon = 118, kVanishX = 232, kBandTop = 186;

void Line(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

void Draw(cairo_t* cr)
{
    // Sky: deep blue at the top to a warm glow at the horizon.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHorizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.09, 0.13, 0.30);
    cairo_pattern_add_color_stop_rgb(sky, 0.75, 0.33, 0.36, 0.58);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.93, 0.64, 0.42);
    cairo_rectangle(cr, 0, 0, kWidth, kHorizon);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    // Floor: dark slate under the horizon.
    cairo_pattern_t* floor = cairo_pattern_create_linear(0, kHorizon, 0, kBandTop);
    cairo_pattern_add_color_stop_rgb(floor, 0, 0.20, 0.22, 0.30);
    cairo_pattern_add_color_stop_rgb(floor, 1, 0.08, 0.09, 0.14);
    cairo_rectangle(cr, 0, kHorizon, kWidth, kBandTop - kHorizon);
    cairo_set_source(cr, floor);
    cairo_fill(cr);
    cairo_pattern_destroy(floor);

    // The floor grid: rays from the vanishing point and rows closing in on the horizon.
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.55, 0.80, 1.0, 0.55);
    for (int i = -12; i <= 12; ++i)
        Line(cr, kVanishX, kHorizon, kVanishX + i * 60.0, kBandTop);
    for (int k = 1; k <= 8; ++k) {
        const double y = kHorizon + (kBandTop - kHorizon) * (1.0 - 1.0 / (1.0 + 0.45 * k * k / 4.0));
        Line(cr, 0, y, kWidth, y);
    }
    cairo_stroke(cr);

    // A plane on the floor and its torn-off wall, outlined as the editor draws planes.
    const double floorPlane[4][2] = {{70, 180}, {150, 134}, {262, 134}, {318, 180}};
    cairo_move_to(cr, floorPlane[0][0], floorPlane[0][1]);
    for (int i = 1; i < 4; ++i)
        cairo_line_to(cr, floorPlane[i][0], floorPlane[i][1]);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.25, 0.55, 1.0, 0.28);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.35, 0.70, 1.0);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    cairo_move_to(cr, 150, 134);
    cairo_line_to(cr, 262, 134);
    cairo_line_to(cr, 262, 52);
    cairo_line_to(cr, 150, 52);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.95, 0.55, 0.25, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1.0, 0.66, 0.33);
    cairo_stroke(cr);

    // Corner handles.
    const double corners[][2] = {{70, 180}, {150, 134}, {262, 134}, {318, 180}, {262, 52}, {150, 52}};
    for (const auto& c : corners) {
        cairo_rectangle(cr, c[0] - 3, c[1] - 3, 6, 6);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }

    // The band for the texts.
    cairo_pattern_t* band = cairo_pattern_create_linear(0, kBandTop, 0, kHeight);
    cairo_pattern_add_color_stop_rgb(band, 0, 0.97, 0.97, 0.98);
    cairo_pattern_add_color_stop_rgb(band, 1, 0.88, 0.89, 0.92);
    cairo_rectangle(cr, 0, kBandTop, kWidth, kHeight - kBandTop);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    cairo_set_source_rgb(cr, 0.35, 0.70, 1.0);
    cairo_rectangle(cr, 0, kBandTop, kWidth, 2);
    cairo_fill(cr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: orth-about-art OUT.png\n");
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    Draw(cr);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "orth-about-art: %s\n", cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
