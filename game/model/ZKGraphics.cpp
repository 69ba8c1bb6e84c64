/*
 * Reads, converts and flood-fills images directly in their byte buffers, taking four bytes per
 * pixel and rows without padding; the pixel format itself is not checked. The fill is driven by a
 * stack of seeds: each popped seed has its row painted to both sides by fillLine, then
 * searchNewSeed looks through the rows above and below that span for further seeds. Border tests
 * throughout use the same colour distance, so one tolerance means the same thing at every step.
 */
#include "game/model/ZKGraphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

inline bool inside(const stage::Image* image, int x, int y) {
    return image && x >= 0 && y >= 0 && x < image->getWidth() && y < image->getHeight();
}

inline int distance(const unsigned char* p, const stage::Color4B& c) {
    return std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b) +
           std::abs(p[3] - c.a);
}

inline bool isBorder(const unsigned char* p, const ZKGraphics::BorderList& borders, int tolerance) {
    // With the border (0, 0, 0, 255) and tolerance 30, a pixel (10, 10, 10, 255) is at distance 30
    // and counts as border, while (11, 10, 10, 255) does not.
    for (const stage::Color4B& c : borders)
        if (distance(p, c) <= tolerance) return true;
    return false;
}

// Pixels that already have the exact fill colour are left out, so painted spans are not seeded
// again; without this two neighbouring rows would keep seeding each other and the fill would not
// end.
inline bool isFillable(const unsigned char* p, const stage::Color4B& fill,
                       const ZKGraphics::BorderList& borders, int tolerance) {
    return distance(p, fill) != 0 && !isBorder(p, borders, tolerance);
}

inline void paint(unsigned char* p, const stage::Color4B& c) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace

void ZKGraphics::getPointColor(const stage::Image* image, int x, int y, stage::Color4B& out) {
    out = {};
    if (!inside(image, x, y)) return;
    // The cast comes before the multiplication, so the offset is computed in size_t and not in
    // int.
    const unsigned char* p =
        image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    out = {p[0], p[1], p[2], p[3]};
}

void ZKGraphics::setPointColor(stage::Image* image, int x, int y, const stage::Color4B& color) {
    if (!inside(image, x, y)) return;
    paint(image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4, color);
}

uint32_t ZKGraphics::getImagePointColor(const stage::Image* image, int x, int y) {
    if (!inside(image, x, y)) return 0;
    uint32_t word = 0;
    // memcpy avoids an unaligned or wrongly typed read. The word's value depends on the machine's
    // byte order: on a little-endian one, red is the lowest byte.
    std::memcpy(&word, image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4, 4);
    return word;
}

bool ZKGraphics::ccc4BEqual(const stage::Color4B& color, const BorderList& borders, int tolerance) {
    const unsigned char p[4] = {color.r, color.g, color.b, color.a};
    return isBorder(p, borders, tolerance);
}

void ZKGraphics::blendAlpha(stage::Image* image) {
    if (!image) return;
    unsigned char* p = image->getData();
    // The i + 3 < n test skips an incomplete pixel at the end of the buffer.
    for (size_t i = 0, n = image->getDataLen(); i + 3 < n; i += 4) {
        unsigned a = p[i + 3];
        for (int k = 0; k < 3; ++k) p[i + k] = static_cast<unsigned char>(p[i + k] * a / 255);
    }
    image->setPremultipliedAlpha(true);
}

void ZKGraphics::unblendAlpha(stage::Image* image) {
    if (!image) return;
    unsigned char* p = image->getData();
    for (size_t i = 0, n = image->getDataLen(); i + 3 < n; i += 4) {
        unsigned a = p[i + 3];
        // Alpha 0 is handled first to avoid dividing by zero. The integer steps lose a little: 200
        // at alpha 128 is blended to 100 and comes back as 199. A colour above its alpha, such as
        // 200 at alpha 100, would give 510 and is clamped.
        for (int k = 0; k < 3; ++k)
            p[i + k] = a == 0 ? 0 : static_cast<unsigned char>(std::min(255u, p[i + k] * 255u / a));
    }
    image->setPremultipliedAlpha(false);
}

int ZKGraphics::fillLine(stage::Image* image, const stage::Point& point,
                         const stage::Color4B& fillColor, const BorderList& borders, bool toLeft,
                         int tolerance) {
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    if (!inside(image, x, y)) return 0;
    const int width = image->getWidth();
    unsigned char* row = image->getData() + static_cast<size_t>(y) * width * 4;
    int count = 0;
    if (toLeft) {
        // The break skips ++count, so the border pixel that ends the span is not counted;
        // fillColor relies on this to work out the span's ends.
        for (int i = x - 1; i > 0; --i, ++count) {
            unsigned char* p = row + i * 4;
            if (isBorder(p, borders, tolerance)) break;
            paint(p, fillColor);
        }
    } else {
        for (int i = x; i < width - 1; ++i, ++count) {
            unsigned char* p = row + i * 4;
            if (isBorder(p, borders, tolerance)) break;
            paint(p, fillColor);
        }
    }
    return count;
}

void ZKGraphics::searchNewSeed(stage::Image* image, SeedStack& stack, int xLeft, int xRight, int y,
                               const stage::Color4B& fillColor, const BorderList& borders,
                               int tolerance) {
    // The caller passes y - 1 and y + 1 unchecked, so rows beyond the image are turned away here
    // as well.
    if (!image || y <= 0 || y >= image->getHeight() - 1) return;
    xLeft = std::max(xLeft, 0);
    xRight = std::min(xRight, image->getWidth() - 1);
    const unsigned char* row = image->getData() + static_cast<size_t>(y) * image->getWidth() * 4;
    int last = -1;
    const float fy = static_cast<float>(y);
    for (int x = xLeft; x <= xRight; ++x) {
        if (isFillable(row + x * 4, fillColor, borders, tolerance)) {
            last = x;
        } else if (last != -1) {
            // The seed is the pixel that ended the run, one past its last fillable pixel. A run
            // 5..7 stopped by a border at 8 pushes 8: the leftward pass starts at 7 and paints 7,
            // 6 and 5, and the rightward pass stops at once.
            stack.push_back({static_cast<float>(x), fy});
            last = -1;
        }
    }
    // A run that reaches xRight has no ending pixel within the range, so its last pixel is the
    // seed; the rightward pass paints that one and may go on past xRight.
    if (last != -1) stack.push_back({static_cast<float>(last), fy});
}

void ZKGraphics::fillColor(stage::Image* image, const stage::Point& seed,
                           const stage::Color4B& fillColor, const BorderList& borders,
                           int tolerance) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return;
    const int width = image->getWidth(), height = image->getHeight();
    SeedStack stack;
    // A seed outside the image starts from the nearest edge pixel, for example x = -5 from column
    // 0.
    stack.push_back({std::clamp(seed.x, 0.0f, static_cast<float>(width - 1)),
                     std::clamp(seed.y, 0.0f, static_cast<float>(height - 1))});
    while (!stack.empty()) {
        const stage::Point s = stack.back();
        stack.pop_back();
        const int dLeft = fillLine(image, s, fillColor, borders, true, tolerance);
        const int dRight = fillLine(image, s, fillColor, borders, false, tolerance);
        // The rightward count includes the seed, hence the - 1. A seed at 5 with dLeft 2 and
        // dRight 4 has painted 3..8; a seed at 8 with dLeft 3 and dRight 0 has painted 5..7.
        const int xRight = std::min(static_cast<int>(s.x) + dRight - 1, width - 1);
        const int xLeft = std::max(static_cast<int>(s.x - dLeft), 0);
        const int y = static_cast<int>(s.y);
        searchNewSeed(image, stack, xLeft, xRight, y - 1, fillColor, borders, tolerance);
        searchNewSeed(image, stack, xLeft, xRight, y + 1, fillColor, borders, tolerance);
    }
}

void ZKGraphics::fillColor(stage::Image* image, const stage::Point& seed,
                           const stage::Color4B& fill, const stage::Color4B& borderColor,
                           int tolerance) {
    fillColor(image, seed, fill, BorderList{borderColor}, tolerance);
}
