/*
 * Bakes up to four font faces into one single-channel atlas and turns text into textured quads.
 * The constructor packs the glyphs once; after that Measure and Layout both send the text through
 * Walk, which decodes UTF-8 and applies the rich-text tags, and both take widths from Advance, so
 * alignment agrees with measurement. A missing face falls back to the regular one, and with no
 * face at all text still has a size but no glyphs.
 */
#include "platform/render/Font.h"

#include <stb_truetype.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/assets/Paths.h"
#include "platform/core/Log.h"

namespace hh {

namespace {

// The index is 1 for bold plus 2 for italic, as Measure and Layout compute it; the order must
// stay.
const char* kFontFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                             "DejaVuSans-BoldOblique.ttf"};
const char* kSystemFontDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                                 "/usr/share/fonts/dejavu/"};

// The first folder that has the file wins. Folder names must end in a slash, as the file name is
// simply appended. A file found nowhere gives empty data.
std::vector<unsigned char> ReadFontFile(const std::vector<std::string>& folders, const char* name,
                                        std::string& foundIn) {
    for (const std::string& dir : folders) {
        std::ifstream in(dir + name, std::ios::binary);
        if (in) {
            foundIn = dir;
            return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    }
    return {};
}

// Next code point of UTF-8 text; anything outside Latin-1 shows as '?'.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    // At least one byte is always consumed, so Walk moves forward even on malformed text. The
    // caller must make sure that i is inside the string.
    const auto c = uint8_t(s[i++]);
    if (c < 0x80)
        return c;
    // The lead byte tells how many bytes follow and how many of its own bits count. C3 A9 has one
    // extra byte: 3 from the first, then 3 * 64 + 41 = 233, which is é.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = c & (0x3F >> extra);
    // A sequence cut short ends early, and the byte that broke it starts the next character.
    for (; extra > 0 && i < s.size() && (uint8_t(s[i]) & 0xC0) == 0x80; --extra)
        cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
    return cp;
}

// The output is written only on success, so a malformed colour leaves the current one as it was.
// FF8000 becomes red 1, green about 0.5, blue 0 and, without alpha digits, alpha 1.
bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8)
        return false;
    uint32_t v = 0;
    for (char ch : hex) {
        const int d = ch >= '0' && ch <= '9'   ? ch - '0'
                      : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                               : -1;
        if (d < 0)
            return false;
        v = (v << 4) | uint32_t(d);
    }
    if (hex.size() == 6)
        v = (v << 8) | 0xFF;
    out = {float((v >> 24) & 0xFF) / 255, float((v >> 16) & 0xFF) / 255,
           float((v >> 8) & 0xFF) / 255, float(v & 0xFF) / 255};
    return true;
}

}  // namespace

// Built on first use and shared from then on; the assets folder is searched before the system
// ones.
Font& Font::Shared() {
    static Font font = [] {
        std::vector<std::string> folders{Paths::AssetsDir() + "/fonts/"};
        folders.insert(folders.end(), std::begin(kSystemFontDirs), std::end(kSystemFontDirs));
        return Font(folders);
    }();
    return font;
}

Font::Font(const std::vector<std::string>& folders)
    : _atlas(size_t(kAtlasWidth) * kAtlasHeight, 0) {
    // A white block below the packed glyphs draws underlines and strikethroughs.
    for (int y = kPackHeight; y < kAtlasHeight; ++y)
        for (int x = 0; x < 4; ++x)
            _atlas[size_t(y) * kAtlasWidth + size_t(x)] = 255;
    stbtt_pack_context pack;
    // The packer gets only the rows above the white block, so neither its initial clearing nor a
    // glyph can touch that block. One pixel of padding keeps neighbouring glyphs apart.
    if (!stbtt_PackBegin(&pack, _atlas.data(), kAtlasWidth, kPackHeight, kAtlasWidth, 1, nullptr))
        return;
    stbtt_PackSetOversampling(&pack, 1, 1);
    for (int f = 0; f < 4; ++f) {
        std::string foundIn;
        // The font bytes are needed only during this round: the glyphs are pixels in the atlas
        // once it ends. A face that fails any step is skipped and stays unloaded.
        const std::vector<unsigned char> data = ReadFontFile(folders, kFontFiles[f], foundIn);
        if (data.empty())
            continue;
        stbtt_fontinfo info;
        if (!stbtt_InitFont(&info, data.data(), 0))
            continue;
        stbtt_packedchar chars[kCount];
        if (!stbtt_PackFontRange(&pack, data.data(), 0, kBakeSize, kFirst, kCount, chars))
            continue;
        int ascent, descent, gap;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        Face& face = _faces[f];
        // Font units become pixels at the bake size; Layout scales them on to the size asked for.
        face._ascent = float(ascent) * stbtt_ScaleForPixelHeight(&info, kBakeSize);
        for (int i = 0; i < kCount; ++i) {
            const stbtt_packedchar& c = chars[i];
            // The first four values are the glyph's corners in the atlas, the next four its
            // corners relative to the pen on the baseline.
            face._glyphs[i] = {c.x0,   c.y0,    c.x1,    c.y1,      c.xoff,
                               c.yoff, c.xoff2, c.yoff2, c.xadvance};
        }
        face._loaded = true;
        _loaded = true;
        if (f == 0)
            _folder = foundIn;
    }
    stbtt_PackEnd(&pack);
    if (!_loaded) {
        std::string looked;
        for (const std::string& dir : folders)
            looked += (looked.empty() ? "" : ", ") + dir;
        Log::Error(std::string("no font ") + kFontFiles[0] + " in " + looked +
                   ": text is measured but not drawn");
    }
}

float Font::Advance(int face, uint32_t cp) const {
    // Falls back to the regular face. If that is missing too, a fixed width stands in: text of
    // size 20 advances 11 per character.
    const Face& f = _faces[_faces[face]._loaded ? face : 0];
    if (!f._loaded)
        return kBakeSize * 0.55f;
    if (cp < kFirst || cp >= uint32_t(kFirst + kCount))
        cp = '?';
    return f._glyphs[cp - kFirst].advance;
}

// Calls fn(codePoint, style, colour) for each visible character and fn('\n', ...) at breaks.
template <class Fn>
void Font::Walk(std::string_view text, float, uint8_t style, Color color, bool rich,
                Fn&& fn) const {
    // Depths rather than flags, so an inner closing tag does not end an outer one. Surplus closing
    // tags are ignored, and the cap of 255 stops the counter from wrapping to 0.
    uint8_t stack[4] = {0, 0, 0, 0};  // nesting depth of b, i, u, s
    Color current = color;
    size_t i = 0;
    while (i < text.size()) {
        // A '<' with no '>' after it, or with an unknown tag, is passed on as ordinary text.
        if (rich && text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                const bool end = !tag.empty() && tag[0] == '/';
                const std::string_view name = end ? tag.substr(1) : tag;
                static const char kTags[4] = {'b', 'i', 'u', 's'};
                bool known = false;
                for (int t = 0; t < 4; ++t)
                    if (name.size() == 1 && name[0] == kTags[t]) {
                        if (end && stack[t])
                            --stack[t];
                        else if (!end && stack[t] < 255)
                            ++stack[t];
                        known = true;
                    }
                // Colours do not nest: a closing tag returns to the colour Walk was given, not to
                // the previous one.
                if (!end && name.size() > 7 && name.substr(0, 7) == "color=#")
                    known = ParseHexColor(name.substr(7), current);
                else if (end && name == "color")
                    current = color, known = true;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const uint32_t cp = NextCodePoint(text, i);
        uint8_t s = style;
        // The tag order matches the FontStyle bits: open b and u tags add 1 and 4. Tags can add to
        // the base style but not remove from it.
        for (int t = 0; t < 4; ++t)
            if (stack[t])
                s |= uint8_t(1 << t);
        fn(cp, s, current);
    }
}

Vec2 Font::Measure(std::string_view text, float size, uint8_t style, bool rich) const {
    const float k = size / kBakeSize;
    float width = 0, line = 0;
    // A trailing line break counts as one more line: "a" plus a break at size 20 is 48 high, while
    // empty text is 0.
    int lines = text.empty() ? 0 : 1;
    Walk(text, size, style, {}, rich, [&](uint32_t cp, uint8_t s, Color) {
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            return;
        }
        line += Advance((s & kFontBold ? 1 : 0) + (s & kFontItalic ? 2 : 0), cp) * k;
    });
    // The last line has no break to close it, so it is compared here.
    return {std::max(width, line), float(lines) * size * 1.2f};
}

// Quads are appended to those already in the list. Lines are neither wrapped nor cut, so long text
// runs past the box.
void Font::Layout(std::string_view text, float size, uint8_t style, Color color, TextAlign align,
                  Vec2 boxMin, Vec2 boxMax, bool rich, std::vector<GlyphQuad>& out) const {
    const float k = size / kBakeSize, lineHeight = size * 1.2f;
    const Vec2 total = Measure(text, size, style, rich);
    // The enumeration runs in rows of three: LowerCenter is 7, so column 1 and row 2.
    const int a = int(align), col = a % 3, row = a / 3;
    float y = row == 0   ? boxMin.y
              : row == 1 ? (boxMin.y + boxMax.y - total.y) * 0.5f
                         : boxMax.y - total.y;
    const Vec2 white = WhiteUv();
    size_t lineStart = out.size();
    float x = 0;
    auto finishLine = [&] {
        // Shift the finished line into place now that its width is known.
        const float shift = col == 0   ? boxMin.x
                            : col == 1 ? (boxMin.x + boxMax.x - x) * 0.5f
                                       : boxMax.x - x;
        for (size_t q = lineStart; q < out.size(); ++q)
            out[q]._min.x += shift, out[q]._max.x += shift;
        lineStart = out.size();
        x = 0;
        y += lineHeight;
    };
    Walk(text, size, style, color, rich, [&](uint32_t cp, uint8_t s, Color c) {
        if (cp == '\n')
            return finishLine();
        const int faceIndex = (s & kFontBold ? 1 : 0) + (s & kFontItalic ? 2 : 0);
        const bool hasFace = _faces[faceIndex]._loaded;
        const Face& face = _faces[hasFace ? faceIndex : 0];
        const float adv = Advance(faceIndex, cp) * k;
        // A tenth of the size is left above the ascent, as lines are 1.2 sizes high. Without a
        // face the baseline lies 18 below the line's top at size 20.
        const float baseline = y + (size * 0.1f) + (face._loaded ? face._ascent * k : size * 0.8f);
        if (face._loaded && cp != ' ') {
            const uint32_t g = (cp < kFirst || cp >= uint32_t(kFirst + kCount)) ? '?' : cp;
            const Glyph& gl = face._glyphs[g - kFirst];
            GlyphQuad q;
            q._min = {x + gl.xoff * k, baseline + gl.yoff * k};
            q._max = {x + gl.xoff2 * k, baseline + gl.yoff2 * k};
            q._uvMin = {float(gl.x0) / kAtlasWidth, float(gl.y0) / kAtlasHeight};
            q._uvMax = {float(gl.x1) / kAtlasWidth, float(gl.y1) / kAtlasHeight};
            q._shear = (s & kFontItalic) && !hasFace ? 0.2f : 0;
            q._color = c;
            out.push_back(q);
        }
        // The lower limit keeps rules from vanishing at tiny sizes.
        const float thick = std::max(size * 0.07f, 1e-4f);
        // Each rule covers the full advance, so those of neighbouring characters join up and run
        // on under spaces. Both texture corners are the same white point, which gives a solid bar.
        auto rule = [&](float at) {
            GlyphQuad r{{x, at - thick * 0.5f}, {x + adv, at + thick * 0.5f}, white, white, 0, c};
            out.push_back(r);
        };
        if (s & kFontUnderline)
            rule(baseline + size * 0.12f);
        if (s & kFontStrikethrough)
            rule(baseline - size * 0.3f);
        x += adv;
    });
    // Text need not end in a break, so the last line is still at x = 0 and has to be aligned here.
    finishLine();
}

}  // namespace hh
