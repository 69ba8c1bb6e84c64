#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Singleton.h"

namespace stage {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextStyle {
    // A font file found through FileUtils (e.g. "ec.ttf" under resources/fonts),
    // else a fontconfig name such as "Helvetica" or "Marker Felt:bold".
    std::string fontName = "Helvetica";
    float fontSize = 16;  // pixels per em
    // Box size in pixels; a zero width means no wrapping and the width of the
    // longest line, a zero height the height of all lines.
    Size dimensions;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
};

struct TextBitmap {
    int width = 0, height = 0;
    // width * height RGBA8 pixels, premultiplied white (r = g = b = a = coverage),
    // row 0 at the top.
    std::vector<uint8_t> pixels;
};

// Turns UTF-8 text into a coverage bitmap with FreeType. Characters the chosen
// face lacks are drawn from a face fontconfig finds for them, so Chinese text
// renders whatever font was asked for. Lines break at '\n' and, when the box has
// a width, between words (and between CJK characters, which have no spaces).
// Faces and glyphs are cached; main thread only.
class FontRasterizer : public Singleton<FontRasterizer> {
public:
    ~FontRasterizer();

    TextBitmap rasterize(const std::string& utf8, const TextStyle& style);
    // The font file a name resolves to ("" when nothing could be found).
    std::string resolveFontFile(const std::string& fontName);
    // Forgets cached faces and lookups (after the font files or search paths changed).
    void clearCache();

private:
    friend class Singleton<FontRasterizer>;
    FontRasterizer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace stage
