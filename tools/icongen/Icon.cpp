/*
 * Holds the icon as a back-to-front list of shapes and turns that one list into either SVG text or
 * RGBA pixels. Game builds the list; Svg and Rasterise only read it, and both treat the first
 * shape as the tile that colours the background and clips the rest. The SVG path leaves geometry
 * to the viewer, while the bitmap path asks Inside about sample points and takes the colour of the
 * last shape that covers each one. A change to how a shape kind looks therefore has to be made in
 * both paths.
 */
#include "Icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hh::icongen {

namespace {

// Side of the canvas in shape units. Svg writes the same 256 as literal text in its size and
// viewBox, so the two must change together.
constexpr float kCanvas = 256;

Colour Hex(uint32_t rgb, float alpha = 1) {
    return {float((rgb >> 16) & 0xff) / 255, float((rgb >> 8) & 0xff) / 255,
            float(rgb & 0xff) / 255, alpha};
}

// Rounds instead of truncating, so a channel made by Hex comes back as the same byte despite float
// error. Alpha is not written.
std::string SvgColour(const Colour& c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(c._r * 255)),
                  int(std::lround(c._g * 255)), int(std::lround(c._b * 255)));
    return text;
}

// %g drops trailing zeros, so 8 prints as "8" and 7.5 as "7.5".
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

bool InTile(const Shape& s, float x, float y) {
    const Point a = s._points[0], b = s._points[1];
    if (x < a._x || x > b._x || y < a._y || y > b._y)
        return false;
    // Within a corner's square, only inside its quarter circle.
    const float r = s._radius;
    // Clamping finds the nearest point of the tile shrunk by r on every side; away from the
    // corners the distance left is at most r. With corners 8 and 248 and r 44 the centres span 52
    // to 204: (10, 10) is 42 off on both axes, 3528 > 1936, so outside, while (10, 128) gives
    // 1764, so inside. The tile must be at least 2r wide and high, or clamp's bounds would cross.
    const float cx = std::clamp(x, a._x + r, b._x - r), cy = std::clamp(y, a._y + r, b._y - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Even-odd test: each edge crossed by a ray running towards larger x flips the answer. An edge
// counts only when its ends lie on different sides of y, which also keeps horizontal edges away
// from the division.
bool InPolygon(const std::vector<Point>& p, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i]._y > y) != (p[j]._y > y) &&
            x < (p[j]._x - p[i]._x) * (y - p[i]._y) / (p[j]._y - p[i]._y) + p[i]._x)
            inside = !inside;
    return inside;
}

bool InCapsule(const Shape& s, float x, float y) {
    const Point a = s._points[0], b = s._points[1];
    const float dx = b._x - a._x, dy = b._y - a._y;
    // Position along the spine of the point nearest to (x, y), 0 at a and 1 at b; the clamp is
    // what gives the round ends. The two ends must differ, since the squared length is the
    // divisor.
    const float t = std::clamp(((x - a._x) * dx + (y - a._y) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    const float px = a._x + t * dx - x, py = a._y + t * dy - y;
    return px * px + py * py <= s._radius * s._radius;
}

bool Inside(const Shape& s, float x, float y) {
    switch (s._kind) {
        case Shape::Kind::Tile:
            return InTile(s, x, y);
        case Shape::Kind::Circle: {
            const float dx = x - s._points[0]._x, dy = y - s._points[0]._y;
            return dx * dx + dy * dy <= s._radius * s._radius;
        }
        case Shape::Kind::Polygon:
            return InPolygon(s._points, x, y);
        case Shape::Kind::Capsule:
            return InCapsule(s, x, y);
    }
    return false;
}

// Only a tile varies, and only with y: for a tile from 8 to 248, y = 128 gives t = 0.5, an even
// mix. This matches the top-to-bottom gradient that Svg declares.
Colour ColourAt(const Shape& s, float y) {
    if (s._kind != Shape::Kind::Tile)
        return s._colour;
    const float t =
        std::clamp((y - s._points[0]._y) / (s._points[1]._y - s._points[0]._y), 0.f, 1.f);
    const Colour &a = s._colour, &b = s._bottomColour;
    return {a._r + (b._r - a._r) * t, a._g + (b._g - a._g) * t, a._b + (b._b - a._b) * t,
            a._a + (b._a - a._a) * t};
}

Shape Capsule(Point a, Point b, float radius, Colour colour) {
    return {Shape::Kind::Capsule, {a, b}, radius, colour, {}};
}

}  // namespace

// Order matters: the tile must come first, and later shapes cover earlier ones. The fingers and
// thumb start inside the palm, so their round ends merge into it, and the ground comes last to
// hide the foot of the forearm.
Icon Icon::Game() {
    const Colour hand = Hex(0x3e6b34);
    Icon icon;
    icon._shapes = {
        // The evening sky, warm at the top and dusky at the bottom.
        {Shape::Kind::Tile, {{8, 8}, {248, 248}}, 44, Hex(0xffb347), Hex(0x7a2e4a)},
        {Shape::Kind::Circle, {{128, 124}}, 62, Hex(0xffe08a), {}},
        // The hand: a forearm out of the ground, the palm, four fingers clawing up, a thumb.
        {Shape::Kind::Polygon, {{106, 250}, {110, 150}, {150, 150}, {156, 250}}, 0, hand, {}},
        {Shape::Kind::Polygon, {{98, 158}, {96, 118}, {160, 114}, {158, 158}}, 0, hand, {}},
        Capsule({104, 122}, {98, 74}, 8, hand),
        Capsule({119, 118}, {117, 58}, 8, hand),
        Capsule({135, 118}, {138, 62}, 8, hand),
        Capsule({150, 120}, {160, 80}, 7.5f, hand),
        Capsule({100, 150}, {74, 124}, 8, hand),
        // The ground it climbs out of.
        {Shape::Kind::Polygon,
         {{0, 204},
          {44, 192},
          {96, 200},
          {132, 194},
          {178, 202},
          {220, 190},
          {256, 198},
          {256, 256},
          {0, 256}},
         0,
         Hex(0x24162a),
         {}},
    };
    return icon;
}

std::string Icon::Svg() const {
    const Shape& tile = _shapes.front();
    const Point a = tile._points[0], b = tile._points[1];
    const std::string rect = "x=\"" + Number(a._x) + "\" y=\"" + Number(a._y) + "\" width=\"" +
                             Number(b._x - a._x) + "\" height=\"" + Number(b._y - a._y) +
                             "\" rx=\"" + Number(tile._radius) + "\"";
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 "
        "256 256\">\n"
        "  <defs>\n"
        "    <linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        "      <stop offset=\"0\" stop-color=\"" +
        SvgColour(tile._colour) +
        "\"/>\n"
        "      <stop offset=\"1\" stop-color=\"" +
        SvgColour(tile._bottomColour) +
        "\"/>\n"
        "    </linearGradient>\n"
        "    <clipPath id=\"tile\"><rect " +
        rect +
        "/></clipPath>\n"
        "  </defs>\n"
        "  <rect " +
        rect +
        " fill=\"url(#sky)\"/>\n"
        "  <g clip-path=\"url(#tile)\">\n";
    // Starts after the tile, which is already written as the gradient rectangle and the clip path.
    for (size_t i = 1; i < _shapes.size(); ++i) {
        const Shape& s = _shapes[i];
        const std::string fill = SvgColour(s._colour);
        switch (s._kind) {
            case Shape::Kind::Tile:
                break;
            case Shape::Kind::Circle:
                svg += "    <circle cx=\"" + Number(s._points[0]._x) + "\" cy=\"" +
                       Number(s._points[0]._y) + "\" r=\"" + Number(s._radius) + "\" fill=\"" +
                       fill + "\"/>\n";
                break;
            case Shape::Kind::Polygon: {
                std::string points;
                for (const Point& p : s._points)
                    points += (points.empty() ? "" : " ") + Number(p._x) + "," + Number(p._y);
                svg += "    <polygon points=\"" + points + "\" fill=\"" + fill + "\"/>\n";
                break;
            }
            // A round-capped line has the same outline as InCapsule; the stroke is twice the
            // radius, so 7.5 becomes 15.
            case Shape::Kind::Capsule:
                svg += "    <line x1=\"" + Number(s._points[0]._x) + "\" y1=\"" +
                       Number(s._points[0]._y) + "\" x2=\"" + Number(s._points[1]._x) + "\" y2=\"" +
                       Number(s._points[1]._y) + "\" stroke=\"" + fill + "\" stroke-width=\"" +
                       Number(2 * s._radius) + "\" stroke-linecap=\"round\"/>\n";
                break;
        }
    }
    svg += "  </g>\n</svg>\n";
    return svg;
}

std::vector<uint8_t> Icon::Rasterise(int size) const {
    constexpr int kSamples = 4;
    // Zero-filled, so pixels that no sample reaches stay transparent black. The cast comes first
    // so the product is computed in size_t, not int.
    std::vector<uint8_t> pixels(size_t(size) * size * 4);
    const float unit = kCanvas / float(size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Premultiplied sums over the pixel's samples.
            float r = 0, g = 0, b = 0, alpha = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4x4 grid, scaled to canvas units. At size 16
                    // a pixel is 16 units wide, so the first column samples x = 2, 6, 10 and 14.
                    const float x = (float(px) + (float(sx) + 0.5f) / kSamples) * unit;
                    const float y = (float(py) + (float(sy) + 0.5f) / kSamples) * unit;
                    // Does the job of the SVG clip path: outside the tile, no shape adds colour or
                    // coverage.
                    if (!Inside(_shapes.front(), x, y))
                        continue;
                    Colour c = ColourAt(_shapes.front(), y);
                    // Runs through the whole list without stopping, because the last shape that
                    // contains the sample is the one on top.
                    for (size_t i = 1; i < _shapes.size(); ++i)
                        if (Inside(_shapes[i], x, y))
                            c = _shapes[i]._colour;
                    r += c._r;
                    g += c._g;
                    b += c._b;
                    alpha += 1;
                }
            uint8_t* out = &pixels[(size_t(py) * size + px) * 4];
            // Dividing by the number of covered samples gives straight, not premultiplied, colour,
            // so edge pixels do not darken; the check avoids dividing by zero.
            if (alpha > 0) {
                out[0] = uint8_t(std::lround(r / alpha * 255));
                out[1] = uint8_t(std::lround(g / alpha * 255));
                out[2] = uint8_t(std::lround(b / alpha * 255));
            }
            // Coverage becomes alpha: at size 16, a left-edge pixel halfway down has 8 of 16
            // samples inside the tile, giving 127.5, rounded to 128.
            out[3] = uint8_t(std::lround(alpha / (kSamples * kSamples) * 255));
        }
    return pixels;
}

}  // namespace hh::icongen
