// Paints the demo campaign's intro picture (640 x 480, 16 colours) and writes it as a 4-bit bitmap.
// Usage: make_intro_bmp OUT.BMP. The picture is drawn from fixed shapes and a hash, so every run
// writes the same bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The picture's size in pixels and the row of the horizon: rows 0 to 299 are sky, rows 300 to 479
// sea and shore.
constexpr int width = 640;
constexpr int height = 480;
constexpr int horizon = 300;

// The 16 colours: dusk sky, sea, land, smoke and fire.
enum Colour : std::uint8_t {
    // Each value is both the pixel value stored on the canvas and the row of palette, so the order
    // here must match the palette's.
    Night = 0,
    SkyTop = 1,
    Violet = 2,
    Mauve = 3,
    Rose = 4,
    Orange = 5,
    Gold = 6,
    DeepSea = 7,
    Sea = 8,
    Glitter = 9,
    Land = 10,
    Cliff = 11,
    Smoke = 12,
    LitSmoke = 13,
    Fire = 14,
    Light = 15,
};

struct Entry {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Red, green and blue for each colour in the enum's order; encode writes them as blue, green, red
// and a zero byte.
constexpr std::array<Entry, 16> palette = {{
    {6, 6, 18},
    {22, 28, 70},
    {64, 44, 104},
    {124, 64, 118},
    {196, 88, 100},
    {244, 140, 64},
    {255, 204, 112},
    {10, 30, 58},
    {30, 64, 96},
    {232, 150, 90},
    {18, 14, 26},
    {58, 44, 52},
    {86, 80, 92},
    {150, 128, 132},
    {255, 92, 24},
    {255, 236, 160},
}};

// The 4 x 4 ordered-dither thresholds, for smooth steps between two colours.
constexpr std::array<std::array<int, 4>, 4> bayer = {{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

// Chooses the second colour where amount × 16 exceeds the pixel's threshold plus one half. Amount
// 0 keeps every pixel, 0.5 turns the 8 of each 16 with thresholds 0 to 7, and 1 or more turns all
// of them.
bool dither(int x, int y, double amount) {
    return amount * 16.0 >
           bayer[static_cast<std::size_t>(y & 3)][static_cast<std::size_t>(x & 3)] + 0.5;
}

// A fixed hash of a point, 0 to 1: the picture's only source of irregularity.
double noise(int x, int y, int salt) {
    // The same point and salt always give the same value, and another salt gives an unrelated
    // field for another layer; only the low 16 bits are kept, scaled to 0 to 1.
    std::uint32_t value = static_cast<std::uint32_t>(x) * 374761393U +
                          static_cast<std::uint32_t>(y) * 668265263U +
                          static_cast<std::uint32_t>(salt) * 2246822519U;
    value = (value ^ (value >> 13)) * 1274126177U;
    value ^= value >> 16;
    return static_cast<double>(value & 0xFFFF) / 65535.0;
}

// Noise that varies smoothly: the hash at whole steps, blended in between.
double smooth_noise(double x, double y, int salt) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    // The weights follow 3f² − 2f³, so the blend eases into and out of each whole step; f = 0.25
    // gives 0.15625 and f = 0.5 gives 0.5.
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = noise(x0, y0, salt) * (1 - sx) + noise(x0 + 1, y0, salt) * sx;
    const double bottom = noise(x0, y0 + 1, salt) * (1 - sx) + noise(x0 + 1, y0 + 1, salt) * sx;
    // Blends the two rows by the same eased weight; at whole coordinates the result is the hash
    // itself.
    return top * (1 - sy) + bottom * sy;
}

struct Point {
    double x;
    double y;
};

// The pixels as palette indices, row after row, all starting as Night; every drawing call writes
// through set.
class Canvas {
public:
    Canvas() : m_pixels(static_cast<std::size_t>(width * height), Night) {}

    // Points outside the picture are dropped, so shapes may run over its edges.
    void set(int x, int y, std::uint8_t colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            m_pixels[static_cast<std::size_t>(y * width + x)] = colour;
        }
    }
    // Reads without clipping, so x must be 0 to 639 and y 0 to 479.
    std::uint8_t at(int x, int y) const {
        return m_pixels[static_cast<std::size_t>(y * width + x)];
    }

    // Fills a polygon by the even-odd rule, sampling pixel centres.
    void polygon(const std::vector<Point>& points, std::uint8_t colour) {
        double top = height;
        double bottom = 0;
        for (const Point& point : points) {
            top = std::min(top, point.y);
            bottom = std::max(bottom, point.y);
        }
        // Scans the rows between the highest and lowest vertex, clamped to the picture; the +1
        // takes in a bottom edge that ends inside a row.
        for (int y = std::max(0, static_cast<int>(top));
             y <= std::min(height - 1, static_cast<int>(bottom) + 1); ++y) {
            const double centre = y + 0.5;
            std::vector<double> crossings;
            for (std::size_t index = 0; index < points.size(); ++index) {
                const Point& a = points[index];
                const Point& b = points[(index + 1) % points.size()];
                // The half-open test counts a vertex lying exactly on the centre line once, not
                // twice, and skips horizontal edges, so the division never divides by zero.
                if ((a.y <= centre) != (b.y <= centre)) {
                    crossings.push_back(a.x + (centre - a.y) / (b.y - a.y) * (b.x - a.x));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings pair up, inside from the first of each pair to the second. A pixel
            // is filled when its centre x + 0.5 lies between them; e.g. crossings 10.2 and 14.7
            // fill x = 10 to 14.
            for (std::size_t index = 0; index + 1 < crossings.size(); index += 2) {
                for (int x = static_cast<int>(std::ceil(crossings[index] - 0.5));
                     x <= static_cast<int>(std::floor(crossings[index + 1] - 0.5)); ++x) {
                    set(x, y, colour);
                }
            }
        }
    }

    // Fills the pixels whose centres lie within the radius, scanning a box one pixel wider than
    // the disc on each side.
    void disc(double cx, double cy, double radius, std::uint8_t colour) {
        for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1;
             ++y) {
            for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1;
                 ++x) {
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= radius * radius) {
                    set(x, y, colour);
                }
            }
        }
    }

    // Both corners are included, so (396, 290, 401, 314) is 6 pixels wide and 25 tall.
    void rectangle(int left, int top, int right, int bottom, std::uint8_t colour) {
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                set(x, y, colour);
            }
        }
    }

    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

private:
    std::vector<std::uint8_t> m_pixels;
};

// The sky from night blue at the top to gold at the horizon, in dithered bands.
void paint_sky(Canvas& canvas) {
    // Row positions with the colour reached there; each row dithers between the two stops around
    // it.
    constexpr std::array<std::pair<int, std::uint8_t>, 7> stops = {{
        {0, SkyTop},
        {60, SkyTop},
        {125, Violet},
        {185, Mauve},
        {235, Rose},
        {275, Orange},
        {horizon, Gold},
    }};
    for (int y = 0; y < horizon; ++y) {
        std::size_t stop = 0;
        // Stops short of the last pair so that stop + 1 stays in the table. E.g. y = 200 ends at
        // the Mauve stop at 185, giving amount (200 − 185) / 50 = 0.3 towards Rose.
        while (stop + 2 < stops.size() && y >= stops[stop + 1].first) {
            ++stop;
        }
        const auto& [from_y, from_colour] = stops[stop];
        const auto& [to_y, to_colour] = stops[stop + 1];
        const double amount = static_cast<double>(y - from_y) / (to_y - from_y);
        for (int x = 0; x < width; ++x) {
            canvas.set(x, y, dither(x, y, amount) ? to_colour : from_colour);
        }
    }
    // Long thin clouds, lit from below by the low sun.
    struct Streak {
        // Centre, half sizes, and the colours of the cloud's upper and lower part.
        double cx, cy, half_length, half_height;
        std::uint8_t body, lit;
    };
    constexpr std::array<Streak, 7> streaks = {{
        {150, 150, 140, 5, Violet, Rose},
        {420, 170, 170, 6, Violet, Rose},
        {600, 138, 90, 4, Violet, Mauve},
        {260, 205, 120, 4, Mauve, Orange},
        {520, 222, 150, 5, Mauve, Orange},
        {90, 240, 100, 3, Rose, Gold},
        {360, 256, 110, 3, Rose, Gold},
    }};
    for (const Streak& streak : streaks) {
        for (int y = static_cast<int>(streak.cy - streak.half_height) - 2;
             y <= streak.cy + streak.half_height + 2; ++y) {
            for (int x = static_cast<int>(streak.cx - streak.half_length) - 20;
                 x <= streak.cx + streak.half_length + 20; ++x) {
                const double dx = (x - streak.cx) / streak.half_length;
                // Noise stretches the cloud's height by 0.75 to 1.25 along its length, which is
                // why the scan reaches 2 rows past the half height.
                const double ragged = 0.75 + 0.5 * smooth_noise(x / 18.0, y / 3.0, 7);
                const double dy = (y - streak.cy) / (streak.half_height * ragged);
                const double inside = dx * dx + dy * dy;
                // Inside the ellipse, 1.3 − inside sets the density: the middle (inside 0) is
                // solid, while at inside 0.9 only 6 of 16 pixels are drawn, so the edges thin out.
                if (inside < 1.0 && dither(x, y, 1.3 - inside)) {
                    // Rows more than 30% of the half height below the centre take the lit colour.
                    canvas.set(x, y,
                               y > streak.cy + streak.half_height * 0.3 ? streak.lit : streak.body);
                }
            }
        }
    }
}

void paint_sun(Canvas& canvas) {
    constexpr double cx = 470;
    // The sun's centre lies 4 rows below the horizon, and only rows above the horizon are drawn,
    // so it shows as a setting disc.
    constexpr double cy = horizon + 4;
    for (int y = static_cast<int>(cy - 60); y < horizon; ++y) {
        for (int x = static_cast<int>(cx - 60); x <= cx + 60; ++x) {
            const double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (distance < 24) {
                canvas.set(x, y, Light);
            } else if (distance < 50 && dither(x, y, (50 - distance) / 26)) {
                canvas.set(x, y, Gold);
            }
        }
    }
}

// A low far shore on the right, blue with haze.
void paint_far_shore(Canvas& canvas) {
    for (int x = 520; x < width; ++x) {
        const double rise = (x - 520) / 120.0;
        // The shore rises from about 3 rows above the horizon at x = 520 to about 12 at the right
        // edge, plus up to 3 rows of noise. It stays above the horizon, so the sea painted after
        // it leaves it alone.
        const int top = horizon - static_cast<int>(3 + 9 * rise + 3 * smooth_noise(x / 14.0, 0, 3));
        for (int y = top; y < horizon; ++y) {
            canvas.set(x, y, Mauve);
        }
    }
}

void paint_sea(Canvas& canvas) {
    for (int y = horizon; y < height; ++y) {
        // Depth runs from 0 at the horizon to just under 1 at the bottom row.
        const double depth = static_cast<double>(y - horizon) / (height - horizon);
        for (int x = 0; x < width; ++x) {
            // The factor 1.4 makes the water fully DeepSea once depth passes about 0.69, where the
            // amount exceeds 15.5 / 16.
            std::uint8_t colour = dither(x, y, depth * 1.4) ? DeepSea : Sea;
            // Wave crests: short horizontal dashes that grow towards the viewer.
            const double wave = smooth_noise(x / (6.0 + 30 * depth), y / (1.0 + 3 * depth), 11);
            if (wave > 0.78 - 0.1 * depth) {
                colour = Sea;
            } else if (wave < 0.12) {
                colour = DeepSea;
            }
            canvas.set(x, y, colour);
        }
    }
    // The sun's path on the water: glitter that spreads wider as it comes closer.
    for (int y = horizon; y < height; ++y) {
        const double depth = static_cast<double>(y - horizon) / (height - horizon);
        // The path is centred on the sun's x of 470 and widens from 22 to nearly 112 pixels on
        // each side.
        const double half_width = 22 + 90 * depth;
        for (int x = static_cast<int>(470 - half_width); x <= 470 + half_width; ++x) {
            const double across = std::abs(x - 470.0) / half_width;
            const double sparkle = smooth_noise(x / (3.0 + 10 * depth), y / 1.5, 5);
            // The threshold rises from 0.45 at the centre to 0.95 at the edge, so the sparkle
            // thins out sideways.
            if (sparkle > 0.45 + 0.5 * across) {
                // The middle half of the first 8 rows shows the sun's own Gold; the rest of the
                // path is Glitter.
                canvas.set(x, y, y < horizon + 8 && across < 0.5 ? Gold : Glitter);
            }
        }
    }
}

// The headland on the left with the harbour town on its slope, the mole and the lighthouse.
void paint_coast(Canvas& canvas) {
    // The hill line: high at the left edge, down to the shore at x = 300.
    std::vector<Point> land = {{0, height}, {0, 232}};
    // The hill falls along a quadratic from y = 232 at the left edge to 322 at x = 320 (x = 160
    // gives 254.5). Bumps of up to about 14 pixels are added, and the line never goes below y =
    // 324.
    for (int x = 0; x <= 320; x += 4) {
        const double slope = 232 + (x / 320.0) * (x / 320.0) * 90;
        const double bumps = 8 * std::sin(x / 37.0) + 6 * smooth_noise(x / 25.0, 1, 2);
        land.push_back({static_cast<double>(x), std::min(slope + bumps, 324.0)});
    }
    // The shore bends back towards the viewer in coves and points.
    for (int y = 326; y <= height; y += 6) {
        // along runs from 0 to 1 between y = 326 and the bottom row, 154 rows on. The shore's x
        // drifts from about 340 to about 150, with coves from the sine and the noise.
        const double along = (y - 326) / 154.0;
        const double x =
            340 - 190 * along + 18 * std::sin(along * 11) + 10 * smooth_noise(0, y / 14.0, 6);
        land.push_back({x, static_cast<double>(y)});
    }
    land.push_back({0, height});
    // The outline ends where it began, at the bottom-left corner; the fill joins the last point
    // back to the first.
    canvas.polygon(land, Land);
    // The cliff faces along the shore catch the last light; surf breaks at their foot.
    for (int y = 322; y < height; ++y) {
        int edge = width - 1;
        // Finds the rightmost Land pixel of the row, which is the shore edge because the mole and
        // houses are drawn only afterwards; a row with none is skipped.
        while (edge > 0 && canvas.at(edge, y) != Land) {
            --edge;
        }
        if (edge <= 0) {
            continue;
        }
        // The face widens towards the viewer: 6 pixels at y = 322, 19 at y = 478.
        const int face = 6 + (y - 322) / 12;
        for (int x = edge - face; x <= edge; ++x) {
            // The chance of Cliff falls from 70% at the edge to 20% at the face's inner end, so
            // the face fades into the land.
            if (x >= 0 && noise(x, y, 4) > 0.3 + 0.5 * (edge - x) / face) {
                canvas.set(x, y, Cliff);
            }
        }
        // Up to three surf pixels lie just right of the edge, on the sea.
        for (int x = edge + 1; x <= edge + 3; ++x) {
            if (noise(x, y, 8) > 0.55) {
                canvas.set(x, y, Glitter);
            }
        }
    }

    // The harbour mole runs out to the right, the lighthouse at its end.
    canvas.polygon({{300, 320}, {400, 313}, {404, 317}, {300, 325}}, Land);
    // The lighthouse is a Cliff tower with a Land gallery over it and a Light lamp on top.
    canvas.rectangle(396, 290, 401, 314, Cliff);
    canvas.rectangle(395, 286, 402, 289, Land);
    canvas.rectangle(397, 282, 400, 285, Light);

    // Houses up the slope: dark blocks with pitched roofs and a few lit windows.
    struct House {
        // Left x, base row, wall width and wall height.
        int x, base, w, h;
    };
    constexpr std::array<House, 22> houses = {{
        {150, 306, 16, 14}, {168, 308, 12, 18}, {182, 310, 18, 12}, {202, 312, 14, 16},
        {218, 314, 20, 11}, {240, 316, 13, 15}, {255, 318, 17, 10}, {274, 320, 14, 13},
        {120, 300, 14, 16}, {104, 296, 15, 12}, {88, 292, 12, 17},  {70, 288, 16, 13},
        {52, 284, 14, 15},  {136, 290, 12, 10}, {160, 294, 14, 9},  {190, 298, 12, 11},
        {226, 302, 15, 9},  {34, 280, 16, 12},  {14, 276, 15, 14},  {288, 322, 10, 9},
        {208, 300, 10, 8},  {114, 284, 10, 9},
    }};
    for (const House& house : houses) {
        // Walls in the dusk light, dark roofs rising a whole number of pixels.
        const int roof_rise = house.w / 3;
        // The walls reach 6 rows below the base so they sink into the slope; the two rightmost
        // columns are then painted Land as the shaded side.
        canvas.rectangle(house.x, house.base - house.h, house.x + house.w, house.base + 6, Cliff);
        canvas.rectangle(house.x + house.w - 2, house.base - house.h, house.x + house.w,
                         house.base + 6, Land);
        canvas.polygon(
            {{house.x - 1.0, static_cast<double>(house.base - house.h + 1)},
             {house.x + house.w / 2.0, static_cast<double>(house.base - house.h - roof_rise)},
             {house.x + house.w + 1.0, static_cast<double>(house.base - house.h + 1)}},
            Land);
        // Window spots sit on a 5-pixel grid inside the walls; each one lights as a 2 × 2 Light
        // block where the hash passes 0.72.
        for (int wy = house.base - house.h + 3; wy < house.base - 2; wy += 5) {
            for (int wx = house.x + 3; wx < house.x + house.w - 2; wx += 5) {
                if (noise(wx, wy, 9) > 0.72) {
                    canvas.rectangle(wx, wy, wx + 1, wy + 1, Light);
                }
            }
        }
    }
    // The church tower and its spire above the roofs.
    canvas.rectangle(128, 250, 138, 300, Land);
    // The spire is a triangle rising to y = 222 over the tower.
    canvas.polygon({{127, 251}, {133, 222}, {139, 251}}, Land);
    canvas.rectangle(132, 262, 134, 265, Gold);
}

// A column of smoke from a fire in the town, leaning with the wind towards the sea.
void paint_smoke(Canvas& canvas, double base_x, double base_y, double tall, int salt) {
    for (int y = static_cast<int>(base_y - tall); y <= base_y; ++y) {
        const double rise = (base_y - y) / tall;
        // rise is 0 at the base and 1 at the top. The column drifts right by 150 × rise², up to
        // 150 pixels at the top, with a sine wobble, and its radius widens from 5 to 51.
        const double centre = base_x + 150 * rise * rise + 10 * std::sin(rise * 9 + salt);
        const double radius = 5 + 46 * rise;
        // Scans 1.4 radii on each side because billows can push the density past the nominal edge.
        for (int x = static_cast<int>(centre - radius * 1.4); x <= centre + radius * 1.4; ++x) {
            const double across = (x - centre) / radius;
            const double billow = smooth_noise(x / 9.0, y / 9.0, salt) * 0.7 +
                                  smooth_noise(x / 3.0, y / 3.0, salt + 1) * 0.3;
            const double thin = rise > 0.8 ? (rise - 0.8) * 4 : 0;  // the top frays out
            // Density falls off from the column's middle, drops by up to a further 0.8 in the top
            // fifth, and billow adds or removes up to 0.45.
            const double density = 1 - across * across - thin + (billow - 0.5) * 0.9;
            if (density > 0 && dither(x, y, density * 2.5)) {
                // The right-hand, lit side takes LitSmoke where the billow is thick; the rest is
                // Smoke.
                const bool lit = across > 0.25 && billow > 0.45;
                canvas.set(x, y, lit ? LitSmoke : Smoke);
            }
        }
    }
}

// A fire burning among the houses.
void paint_fire(Canvas& canvas, double base_x, double base_y, int salt) {
    for (int y = static_cast<int>(base_y) - 9; y <= base_y + 2; ++y) {
        for (int x = static_cast<int>(base_x) - 7; x <= base_x + 7; ++x) {
            // Flame strength falls with distance from the base's middle (over 7 pixels) and with
            // height above it (over 10), plus up to 0.5 of hash. At the base's middle it is at
            // least 1, so Gold.
            const double flame =
                1 - std::abs(x - base_x) / 7.0 - (base_y - y) / 10.0 + noise(x, y, salt) * 0.5;
            if (flame > 0.55) {
                canvas.set(x, y, Gold);
            } else if (flame > 0.25) {
                canvas.set(x, y, Fire);
            }
        }
    }
}

// An aircraft seen from below: a shape in its own units (nose towards +x), turned and scaled.
void paint_aircraft(Canvas& canvas, const std::vector<std::vector<Point>>& parts, Point at,
                    double scale, double heading_degrees, std::uint8_t colour) {
    // A standard rotation. With y running downwards, positive headings turn clockwise on screen,
    // and 180 points the nose left.
    const double angle = heading_degrees * 3.14159265358979 / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Each part is filled as its own polygon, so overlapping parts merge into the one colour.
    for (const std::vector<Point>& part : parts) {
        std::vector<Point> turned;
        turned.reserve(part.size());
        for (const Point& point : part) {
            turned.push_back({at.x + scale * (point.x * c - point.y * s),
                              at.y + scale * (point.x * s + point.y * c)});
        }
        canvas.polygon(turned, colour);
    }
}

// Points on an ellipse at equal angles, 24 by default; the polygon fill treats them as a closed
// outline.
std::vector<Point> ellipse(double cx, double cy, double rx, double ry, int steps = 24) {
    std::vector<Point> points;
    for (int step = 0; step < steps; ++step) {
        const double angle = 2 * 3.14159265358979 * step / steps;
        points.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
    }
    return points;
}

// A single-engined fighter with elliptical wings.
std::vector<std::vector<Point>> fighter() {
    // In the shape's units the fuselage runs from −1 to 1 along x, so the scale is half the length
    // in pixels.
    return {
        ellipse(0, 0, 1.0, 0.11),                                  // fuselage
        ellipse(0.12, 0, 0.24, 1.15),                              // wings
        ellipse(-0.82, 0, 0.1, 0.36),                              // tailplane
        {{1.0, -0.22}, {1.04, -0.22}, {1.04, 0.22}, {1.0, 0.22}},  // the propeller's blur
    };
}

// A twin-engined bomber with straight tapered wings.
std::vector<std::vector<Point>> bomber() {
    // Fuselage, tapered wing, two engine nacelles at ±0.38 across, and the tailplane.
    return {
        ellipse(0, 0, 1.0, 0.1),
        {{0.28, -1.2}, {0.38, -1.2}, {0.5, 0}, {0.38, 1.2}, {0.28, 1.2}, {0.06, 0}},
        ellipse(0.42, -0.38, 0.3, 0.07),
        ellipse(0.42, 0.38, 0.3, 0.07),
        {{-0.78, -0.42}, {-0.7, -0.42}, {-0.64, 0}, {-0.7, 0.42}, {-0.78, 0.42}, {-0.86, 0}},
    };
}

// Block capitals, 5 x 7, for the title.
void paint_title(Canvas& canvas, std::string_view text, int left, int top, int scale) {
    struct Glyph {
        char letter;
        std::array<std::string_view, 7> rows;
    };
    constexpr std::array<Glyph, 6> glyphs = {{
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    }};
    // Any letter not in glyphs is drawn as this O.
    constexpr std::array<std::string_view, 7> letter_o = {".###.", "#...#", "#...#", "#...#",
                                                          "#...#", "#...#", ".###."};
    int x = left;
    for (const char letter : text) {
        const std::array<std::string_view, 7>* rows = &letter_o;
        for (const Glyph& glyph : glyphs) {
            if (glyph.letter == letter) {
                rows = &glyph.rows;
            }
        }
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if ((*rows)[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] ==
                    '#') {
                    const int px = x + column * scale;
                    const int py = top + row * scale;
                    // Each set dot becomes a scale × scale block. Its Night shadow, shifted 2
                    // pixels down and right, is drawn first, then the Gold block over it.
                    canvas.rectangle(px + 2, py + 2, px + scale + 1, py + scale + 1,
                                     Night);  // shadow
                    canvas.rectangle(px, py, px + scale - 1, py + scale - 1, Gold);
                }
            }
        }
        // Five columns plus a one-column gap. With scale 5 each letter advances 30 pixels, so
        // "TREVALO" from x = 215 ends its Gold at x = 419.
        x += 6 * scale;
    }
}

// The order sets what covers what. Smoke goes before the coast so the land and houses hide its
// base, the fires come after the coast to stand in front, and the aircraft and title come last
// over everything. Each fire's base and salt match its smoke column's.
Canvas paint() {
    Canvas canvas;
    paint_sky(canvas);
    paint_sun(canvas);
    paint_far_shore(canvas);
    paint_sea(canvas);
    paint_smoke(canvas, 208, 296, 250, 21);
    paint_smoke(canvas, 98, 282, 210, 31);
    paint_smoke(canvas, 262, 312, 170, 41);
    paint_coast(canvas);
    // The fires burn in front of the houses.
    paint_fire(canvas, 208, 296, 21);
    paint_fire(canvas, 98, 282, 31);
    paint_fire(canvas, 262, 312, 41);

    // Boats leaving the harbour, with their wakes.
    constexpr std::array<std::pair<int, int>, 5> boats = {
        {{350, 338}, {392, 352}, {440, 372}, {318, 362}, {508, 396}}};
    for (const auto& [x, y] : boats) {
        // Boats grow with y, nearer the viewer: y = 338 gives size 4 and y = 396 gives size 10.
        const int size = 4 + (y - 330) / 10;
        canvas.polygon({{x - 2.0 * size, y - 1.0},
                        {x + 2.0 * size, y - 1.0},
                        {x + 1.4 * size, y + 0.6 * size},
                        {x - 1.6 * size, y + 0.6 * size}},
                       Land);
        canvas.rectangle(x - size / 2, y - size - 1, x + size / 3, y - 1, Land);
        // The wake trails left of the hull for 5 × size pixels, with every third pixel one row
        // lower.
        for (int wake = 1; wake < 5 * size; ++wake) {
            if (noise(x - 2 * size - wake, y, 13) > 0.4) {
                canvas.set(x - 2 * size - wake, y + (wake % 3 == 0 ? 1 : 0), Glitter);
            }
        }
    }

    paint_aircraft(canvas, fighter(), {520, 92}, 30, 200, Land);
    paint_aircraft(canvas, fighter(), {330, 60}, 18, 160, Land);
    paint_aircraft(canvas, bomber(), {420, 128}, 26, 185, Land);
    paint_aircraft(canvas, bomber(), {80, 110}, 11, 10, Land);
    paint_aircraft(canvas, bomber(), {56, 132}, 11, 10, Land);
    paint_aircraft(canvas, bomber(), {104, 134}, 11, 10, Land);
    paint_aircraft(canvas, fighter(), {250, 190}, 12, 330, Land);
    paint_title(canvas, "TREVALO", 215, 20, 5);
    return canvas;
}

// Low byte first, as the bitmap format stores its numbers.
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put_u16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put_u16(out, static_cast<std::uint16_t>(value >> 16));
}

// The file: 14-byte file header, 40-byte info header, 16 table entries, rows bottom to top.
std::vector<std::uint8_t> encode(const Canvas& canvas) {
    // Four bits per pixel make 320 bytes a row, already a multiple of 4, so rows need no padding.
    // The data starts at byte 118, and the file is 118 + 153600 = 153718 bytes.
    constexpr std::uint32_t row_bytes = width / 2;
    constexpr std::uint32_t data_offset = 14 + 40 + 16 * 4;
    constexpr std::uint32_t data_bytes = row_bytes * height;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put_u32(out, data_offset + data_bytes);
    put_u32(out, 0);
    put_u32(out, data_offset);
    // The 40-byte info header starts here: its size, the width, then a positive height, which
    // means rows are stored bottom to top, one plane and 4 bits per pixel.
    put_u32(out, 40);
    put_u32(out, width);
    put_u32(out, height);
    put_u16(out, 1);
    put_u16(out, 4);
    put_u32(out, 0);  // uncompressed
    put_u32(out, data_bytes);
    put_u32(out, 2835);  // 72 dots per inch
    put_u32(out, 2835);
    // 16 colours used, all 16 important.
    put_u32(out, 16);
    put_u32(out, 16);
    for (const Entry& entry : palette) {
        out.push_back(entry.blue);
        out.push_back(entry.green);
        out.push_back(entry.red);
        out.push_back(0);
    }
    // Bottom row first. The left pixel of each pair goes in the high nibble, e.g. Orange then Gold
    // gives 0x56.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; x += 2) {
            out.push_back(static_cast<std::uint8_t>((canvas.at(x, y) << 4) | canvas.at(x + 1, y)));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_intro_bmp OUT.BMP\n", stderr);
        // Exit status 2 for wrong usage; 1 for a failed write.
        return 2;
    }
    const std::vector<std::uint8_t> file = encode(paint());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    // Closing before the check means a failure to flush the data is also reported.
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_intro_bmp: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
