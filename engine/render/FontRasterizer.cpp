/*
 * Lays out UTF-8 text and draws it into a white premultiplied bitmap on the CPU. Decoded text is
 * split into paragraphs; shape picks a face and a cached glyph for each character, wrap cuts the
 * glyphs into lines, place sets pen positions and blit copies coverage into the picture. Lines
 * hold pointers into the glyph map, so the map is trimmed only before a layout starts. Pen
 * positions are 26.6 fixed point, 64 units to a pixel, and a right shift by six gives pixels.
 */
#include "engine/render/FontRasterizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/render/FontFaceCache.h"
#include "engine/render/Utf8.h"

namespace stage {

namespace {

// Checked at the start of rasterize only, so one long text may carry the map past this count.
constexpr size_t kMaxCachedGlyphs = 4096;
// Larger than any texture GL holds: a box or a text beyond it is a mistake.
constexpr int kMaxBitmapSide = 16384;

// A box side in whole pixels; odd values (NaN, negative, huge) count as none.
int boxSide(float v, bool roundUp) {
    // The negated test also catches NaN. A huge side becomes one more than the limit, which fits
    // an int and still fails the size check in rasterize. 20.5 gives 20 as a width and 21 as a
    // height.
    if (!(v > 0)) return 0;
    if (v > kMaxBitmapSide) return kMaxBitmapSide + 1;
    return static_cast<int>(roundUp ? std::ceil(v) : std::floor(v));
}

// left runs from the pen to the first column, top from the baseline up to the first row. coverage
// holds width * rows bytes without padding; a glyph that cannot be rendered stays empty with zero
// advance.
struct Glyph {
    int width = 0, rows = 0, left = 0, top = 0;
    long advance = 0;  // 26.6
    unsigned index = 0;
    FT_Face face = nullptr;
    std::vector<uint8_t> coverage;
};

// One character placed on a line; x is the pen position in 26.6 units.
struct Placed {
    char32_t cp;
    const Glyph* glyph;
    long x = 0;
};

struct Line {
    std::vector<Placed> items;
    int width = 0;  // pixels, trailing spaces excluded, ink overhang included
};

bool isSpace(char32_t c) {
    return c == ' ' || c == 0x3000;
}

// Scripts written without spaces: a line may break before or after any of these.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

long kerning(const Glyph* prev, const Glyph* g) {
    // Glyph indices mean something only within their own face, so a pair from two faces gets no
    // kerning.
    if (!prev || prev->face != g->face || !FT_HAS_KERNING(g->face)) return 0;
    FT_Vector k{};
    FT_Get_Kerning(g->face, prev->index, g->index, FT_KERNING_DEFAULT, &k);
    return k.x;
}

// Pen positions from the line's start, then its width.
void place(Line& line) {
    long pen = 0;
    const Glyph* prev = nullptr;
    int width = 0;
    for (auto& p : line.items) {
        pen += kerning(prev, p.glyph);
        p.x = pen;
        pen += p.glyph->advance;
        prev = p.glyph;
        // A space moves the pen but not the width, so it counts only once something visible
        // follows it.
        if (!isSpace(p.cp)) {
            // Rounded up to whole pixels: a pen at 650 gives 713 >> 6 = 11. The ink end is
            // compared as well, since a slanted glyph can reach past its advance.
            int advEnd = static_cast<int>((pen + 63) >> 6);
            int inkEnd = static_cast<int>(p.x >> 6) + p.glyph->left + p.glyph->width;
            width = std::max({width, advEnd, inkEnd});
        }
    }
    line.width = width;
}

bool canBreakBefore(const std::vector<Placed>& items, size_t i) {
    if (i == 0 || i > items.size()) return false;
    char32_t before = items[i - 1].cp;
    char32_t at = i < items.size() ? items[i].cp : 0;
    return isSpace(before) || isCjk(before) || (at && isCjk(at));
}

// Greedy wrapping of one paragraph into lines no wider than maxWidth (0: no limit).
void wrap(std::vector<Placed> items, int maxWidth, std::vector<Line>& out) {
    Line line;
    for (auto& item : items) {
        line.items.push_back(item);
        place(line);
        // A lone glyph stays even when wider than the box, or wrapping could not move on. A space
        // may hang over the edge, as it adds no width.
        if (maxWidth <= 0 || line.width <= maxWidth || line.items.size() == 1 || isSpace(item.cp))
            continue;
        size_t cut = line.items.size() - 1;  // before the newcomer, if nothing better
        // Looks backwards for the last allowed break. If "ab cd" overflows at "d", j = 4 fails and
        // j = 3 follows the space, leaving "ab " and carrying "cd". A word filling the whole line
        // has no break, so just the newcomer moves.
        for (size_t j = line.items.size() - 1; j > 0; --j)
            if (canBreakBefore(line.items, j)) {
                cut = j;
                break;
            }
        Line rest;
        rest.items.assign(line.items.begin() + static_cast<long>(cut), line.items.end());
        line.items.resize(cut);
        place(line);
        out.push_back(std::move(line));
        while (!rest.items.empty() && isSpace(rest.items.front().cp))
            rest.items.erase(rest.items.begin());
        line = std::move(rest);
        // Carried glyphs still have positions from the old line. If the newcomer was the last one,
        // no later pass would place them.
        place(line);
    }
    // Pushed even when empty, so a blank paragraph keeps its line.
    out.push_back(std::move(line));
}

// The modes follow the order of TextHAlign and TextVAlign, which are cast to int. The result is
// negative when the content is larger than its space: centring 121 in 100 gives -10, and blit
// clips the rest.
int alignOffset(int space, int used, int mode) {  // mode 0 start, 1 centre, 2 end
    if (mode == 1) return (space - used) / 2;
    if (mode == 2) return space - used;
    return 0;
}

void blit(TextBitmap& bmp, const Glyph& g, int x0, int y0) {
    for (int r = 0; r < g.rows; ++r) {
        int y = y0 + r;
        if (y < 0 || y >= bmp.height) continue;
        for (int c = 0; c < g.width; ++c) {
            int x = x0 + c;
            if (x < 0 || x >= bmp.width) continue;
            uint8_t a = g.coverage[static_cast<size_t>(r * g.width + c)];
            uint8_t* px = &bmp.pixels[(static_cast<size_t>(y) * bmp.width + x) * 4];
            // Where glyphs overlap the stronger coverage wins: 40 over an existing 200 leaves 200,
            // so a faint edge cannot erase its neighbour.
            if (a > px[3]) px[0] = px[1] = px[2] = px[3] = a;
        }
    }
}

}  // namespace

struct FontRasterizer::Impl {
    FontFaceCache faces;
    // Keyed by face, glyph index and size. Map nodes do not move on insertion, so pointers from
    // glyph hold while more are added, until the map is cleared.
    std::map<std::tuple<FT_Face, unsigned, long>, Glyph> glyphs;

    const Glyph* glyph(FT_Face face, char32_t cp, long size26);
    std::vector<Placed> shape(const std::u32string& text, FT_Face primary, long size26,
                              std::set<FT_Face>& used);
};

const Glyph* FontRasterizer::Impl::glyph(FT_Face face, char32_t cp, long size26) {
    // Characters the face lacks have index 0 and share one entry, the face's missing glyph.
    unsigned index = FT_Get_Char_Index(face, cp);
    auto key = std::make_tuple(face, index, size26);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return &it->second;
    Glyph g;
    g.face = face;
    g.index = index;
    // Faces are shared between sizes, so the size is set before loading. At 72 dpi a point equals
    // a pixel, which makes the font size pixels per em.
    FT_Set_Char_Size(face, 0, size26, 72, 72);
    // Embedded bitmaps are refused so that the outline is rendered to grey coverage at the exact
    // size.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        g.advance = face->glyph->advance.x;
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            g.width = static_cast<int>(bm.width);
            g.rows = static_cast<int>(bm.rows);
            g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
            // Bitmap rows can be padded, so they are copied one by one, stepping by pitch in the
            // source and width in the copy.
            for (int r = 0; r < g.rows; ++r)
                std::copy_n(bm.buffer + static_cast<long>(r) * bm.pitch, g.width,
                            g.coverage.begin() + static_cast<long>(r) * g.width);
        }
    }
    return &glyphs.emplace(key, std::move(g)).first->second;
}

std::vector<Placed> FontRasterizer::Impl::shape(const std::u32string& text, FT_Face primary,
                                                long size26, std::set<FT_Face>& used) {
    std::vector<Placed> out;
    for (char32_t cp : text) {
        // A tab becomes a single space, with no tab stops; other control characters are dropped.
        if (cp == '\t') cp = ' ';
        if (cp < 0x20 || cp == 0x7F) continue;
        FT_Face face = faces.faceForChar(primary, cp);
        // Kerning and metrics are read at the face's current size.
        if (used.insert(face).second) FT_Set_Char_Size(face, 0, size26, 72, 72);
        out.push_back({cp, glyph(face, cp, size26), 0});
    }
    return out;
}

FontRasterizer::FontRasterizer() : impl_(std::make_unique<Impl>()) {}
FontRasterizer::~FontRasterizer() = default;

std::string FontRasterizer::resolveFontFile(const std::string& fontName) {
    return impl_->faces.fileForName(fontName);
}

void FontRasterizer::clearCache() {
    // Glyphs are keyed by face pointer. A face opened later may get a closed one's address and
    // would then find its old glyphs.
    impl_->glyphs.clear();
    impl_->faces.clear();
}

TextBitmap FontRasterizer::rasterize(const std::string& utf8, const TextStyle& style) {
    TextBitmap bmp;
    FT_Face primary = impl_->faces.faceForName(style.fontName);
    if (!primary || !(style.fontSize > 0)) return bmp;
    // No layout holds glyph pointers yet at this point; clearing after shape would leave them
    // dangling.
    if (impl_->glyphs.size() > kMaxCachedGlyphs) impl_->glyphs.clear();
    const long size26 = std::lround(std::min(style.fontSize, 4096.0f) * 64);
    const int maxWidth = boxSide(style.dimensions.width, false);
    const int boxHeight = boxSide(style.dimensions.height, true);

    // The primary face counts even if nothing is drawn from it, so blank lines still get a height.
    std::set<FT_Face> used{primary};
    FT_Set_Char_Size(primary, 0, size26, 72, 72);
    std::vector<Line> lines;
    for (const std::u32string& paragraph : splitLines(decodeUtf8(utf8)))
        wrap(impl_->shape(paragraph, primary, size26, used), maxWidth, lines);

    // Lines are as tall as the tallest face drawn from, so fallback glyphs are not clipped.
    long asc = 0, desc = 0, gap = 0;
    for (FT_Face f : used) {
        FT_Set_Char_Size(f, 0, size26, 72, 72);
        asc = std::max(asc, f->size->metrics.ascender);
        // FreeType gives the descender as a negative number below the baseline, hence the sign
        // change.
        desc = std::max(desc, -f->size->metrics.descender);
        gap = std::max(gap, f->size->metrics.height);
    }
    const int ascent = static_cast<int>((asc + 63) >> 6);
    // Takes the larger of the face's line spacing and ascent plus descent, rounded up. With asc
    // 950, desc 250 and gap 1180 it is 1200, and 1263 >> 6 = 19 pixels; ascent is 1013 >> 6 = 15.
    const int lineHeight = static_cast<int>(std::max(gap, asc + desc) + 63) >> 6;
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    int textWidth = 0;
    for (const auto& l : lines) textWidth = std::max(textWidth, l.width);

    bmp.width = maxWidth > 0 ? maxWidth : textWidth;
    bmp.height = boxHeight > 0 ? boxHeight : textHeight;
    if (bmp.width > kMaxBitmapSide || bmp.height > kMaxBitmapSide || bmp.width < 0 ||
        bmp.height < 0) {
        log("FontRasterizer: a %dx%d text picture is too large; nothing drawn", bmp.width,
            bmp.height);
        return {};
    }
    bmp.pixels.assign(static_cast<size_t>(bmp.width) * bmp.height * 4, 0);
    int y = alignOffset(bmp.height, textHeight, static_cast<int>(style.vAlign));
    for (const auto& line : lines) {
        int x = alignOffset(bmp.width, line.width, static_cast<int>(style.hAlign));
        // y + ascent is the baseline, and top counts upwards from it: with ascent 15 and top 12
        // the glyph starts 3 rows below the line's top.
        for (const auto& p : line.items)
            blit(bmp, *p.glyph, x + static_cast<int>(p.x >> 6) + p.glyph->left,
                 y + ascent - p.glyph->top);
        y += lineHeight;
    }
    return bmp;
}

}  // namespace stage
