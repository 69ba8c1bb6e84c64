#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/io/Image.h"

// Operations on a decoded RGBA image in memory: pixel access, multiplying
// colour by alpha and back, and a span flood fill bounded by border colours.
//
// Colour distance is the sum of the four channels' absolute differences
// (0..1020); a colour is a border colour when it lies within `tolerance`
// (inclusive) of any colour of the border list.
//
// The pixel accessors check bounds: outside the image a read gives zero and a
// write does nothing.
class ZKGraphics {
public:
    using BorderList = std::vector<stage::Color4B>;
    using SeedStack = std::vector<stage::Point>;

    static void getPointColor(const stage::Image* image, int x, int y, stage::Color4B& out);
    static void setPointColor(stage::Image* image, int x, int y, const stage::Color4B& color);
    static void getImagePointColor(const stage::Image* image, int x, int y, stage::Color4B& out) {
        getPointColor(image, x, y, out);
    }
    static void setImagePointColor(stage::Image* image, int x, int y, const stage::Color4B& color) {
        setPointColor(image, x, y, color);
    }
    // The pixel's four bytes (r, g, b, a in memory order) as one word.
    static uint32_t getImagePointColor(const stage::Image* image, int x, int y);

    static bool ccc4BEqual(const stage::Color4B& color, const BorderList& borders, int tolerance);

    // Multiplies r, g, b by alpha / 255 (integer part). Marks the image premultiplied.
    static void blendAlpha(stage::Image* image);
    // Divides r, g, b by alpha / 255, clamped to 255; pixels of alpha 0 keep
    // colour 0. Marks the image straight.
    static void unblendAlpha(stage::Image* image);

    // Paints the span from `point` along its row until a border colour, never
    // into the outermost columns; returns the number of pixels painted.
    // Rightwards the span starts at the point itself, leftwards just left of it.
    static int fillLine(stage::Image* image, const stage::Point& point,
                        const stage::Color4B& fillColor, const BorderList& borders, bool toLeft,
                        int tolerance);
    // Pushes one seed per fillable run of row y within xLeft..xRight (the
    // first and last rows are never seeded).
    static void searchNewSeed(stage::Image* image, SeedStack& stack, int xLeft, int xRight, int y,
                              const stage::Color4B& fillColor, const BorderList& borders,
                              int tolerance);
    static void fillColor(stage::Image* image, const stage::Point& seed,
                          const stage::Color4B& fillColor, const BorderList& borders,
                          int tolerance);
    static void fillColor(stage::Image* image, const stage::Point& seed,
                          const stage::Color4B& fillColor, const stage::Color4B& borderColor,
                          int tolerance);
};
