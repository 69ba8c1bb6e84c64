/*
 * Finds out what a node draws at a point by rendering it into a probe texture, and measures how
 * alike two render textures are. The point queries share readBackPixel, which shifts the node so
 * that the point falls on the probe's origin, draws it and puts it back; the touch tests compare
 * the resulting alpha with a threshold. The texture comparison stands apart: it reads both
 * pictures whole and counts matching pixels.
 */
#include "game/model/PixelQueries.h"

#include <cstdlib>

#include "engine/io/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "game/model/AlphaProbe.h"

// Draws the node moved by -point into the probe and reads its single pixel.
stage::Color4B readBackPixel(const stage::Point& point, stage::Node* node,
                             stage::RenderTexture* probe) {
    if (!node || !probe) return {};
    const stage::Point home = node->getPosition();
    probe->beginWithClear(0, 0, 0, 0);
    // A node at (120, 80) asked about (100, 70) is drawn at (20, 10), so whatever lay on the point
    // lands on the origin.
    node->setPosition(stage::Point(home.x - point.x, home.y - point.y));
    probe->drawNode(node);
    probe->end();
    // Put back before the early return below, so a failed read-back does not leave the node
    // displaced.
    node->setPosition(home);
    stage::Image* img = probe->newImage();
    if (!img) return {};
    stage::Color4B c = img->getPixel(0, 0);
    img->release();
    return c;
}

bool isTouchedWithPixels(const stage::Point& point, stage::Node* node,
                         stage::RenderTexture* probe) {
    if (!node || !probe) return false;
    uint8_t alpha = 0;
    // False means that the CPU gave no answer, not that the point is transparent, so the node is
    // drawn instead.
    if (AlphaProbe::drawnAlpha(node, point, alpha)) return alpha > 50;
    return readBackPixel(point, node, probe).a > 50;
}

bool isTouchedByReadBack(const stage::Point& point, stage::Node* node,
                         stage::RenderTexture* probe) {
    if (!node || !probe) return false;
    return readBackPixel(point, node, probe).a > 50;
}

stage::Color4B getColorWithTouchedPs(const stage::Point& point, stage::Node* node,
                                     stage::RenderTexture* probe) {
    if (!node || !probe || !node->boundingBox().containsPoint(point)) return {};
    return readBackPixel(point, node, probe);
}

float compareTexture(stage::RenderTexture* a, stage::RenderTexture* b) {
    if (!a || !b || !a->getTexture() || !b->getTexture()) return 0;
    const stage::Size sa = a->getTexture()->getContentSize();
    const stage::Size sb = b->getTexture()->getContentSize();
    const long n = static_cast<long>(sa.width * sa.height);
    if (n <= 0 || !(sa == sb)) return 0;
    // Row order does not matter to a pixel-by-pixel count: read as GL holds them.
    stage::Image* ia = a->newImage(false);
    stage::Image* ib = b->newImage(false);
    float result = 0;
    // The length checks keep i + 3 inside both buffers throughout the loop.
    if (ia && ib && ia->hasAlpha() && ib->hasAlpha() &&
        ia->getDataLen() >= static_cast<size_t>(n) * 4 &&
        ib->getDataLen() >= static_cast<size_t>(n) * 4) {
        const unsigned char* pa = ia->getData();
        const unsigned char* pb = ib->getData();
        long same = 0;
        for (long i = 0; i < n * 4; i += 4) {
            // Each match adds 1, so 75 matching pixels of 100 give 0.75.
            same += std::abs(pa[i] - pb[i]) <= 10 && std::abs(pa[i + 1] - pb[i + 1]) <= 10 &&
                    std::abs(pa[i + 2] - pb[i + 2]) <= 10 && std::abs(pa[i + 3] - pb[i + 3]) <= 10;
        }
        result = static_cast<float>(same) / static_cast<float>(n);
    }
    if (ia) ia->release();
    if (ib) ib->release();
    return result;
}
