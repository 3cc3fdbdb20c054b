// Draws the game's icon into a folder: hordehunt.svg and hordehunt-SIZE.png at the sizes the
// desktop's icon theme asks for. Run by the build; the output is the same on every run.
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const hh::icongen::Icon icon = hh::icongen::Icon::Game();
    {
        std::ofstream svg(dir / "hordehunt.svg", std::ios::binary);
        svg << icon.Svg();
        if (!svg.flush()) {
            std::fprintf(stderr, "error: cannot write %s\n", (dir / "hordehunt.svg").c_str());
            return 1;
        }
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string path = (dir / ("hordehunt-" + std::to_string(size) + ".png")).string();
        const auto pixels = icon.Rasterise(size);
        if (!stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "error: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
