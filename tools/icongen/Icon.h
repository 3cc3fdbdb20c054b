#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hh::icongen {

struct Point {
    float _x, _y;
};

struct Colour {
    float _r, _g, _b, _a;
};

// One filled shape of the icon, on a 256-unit square canvas with y down. Every shape after the
// tile is clipped to the tile.
struct Shape {
    enum class Kind { Tile, Circle, Polygon, Capsule };
    Kind _kind;
    std::vector<Point> _points;  // Tile: top-left and bottom-right; Circle: the centre;
                                 // Capsule: the two ends of its spine
    float _radius = 0;           // Tile: of its corners; Circle; Capsule: half its width
    Colour _colour{};
    Colour _bottomColour{};  // Tile only: a vertical gradient from _colour at the top
};

// The game's icon: a zombie's hand climbing out of the ground against a low evening sun.
// Drawn once, as shapes, so the vector icon and every bitmap size are the same picture.
class Icon {
public:
    static Icon Game();

    // The icon as an SVG document.
    std::string Svg() const;
    // The icon at `size` x `size` pixels, RGBA, rows top to bottom, each pixel's coverage
    // measured over 4x4 samples so small sizes keep soft, honest edges.
    std::vector<uint8_t> Rasterise(int size) const;

    std::vector<Shape> _shapes;
};

}  // namespace hh::icongen
