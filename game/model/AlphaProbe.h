#pragma once

#include <cstdint>
#include <typeindex>

#include "engine/base/Geometry.h"

namespace stage {
class Node;
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace stage

// Predicts, without drawing, the alpha that a node tree would leave in a
// cleared 1 x 1 probe whose pixel centre lies at `point` + (0.5, 0.5) of the
// node's parent space: the hit test's question, answered from the textures'
// alpha masks through every transform, flip, opacity and blend function, as
// the GL pipeline composes it (nearest or bilinear sampling, 8 bits per step).
//
// It knows plain containers (nodes, layers, scenes, armatures and bones),
// sprites and labels, and the three shader sprites. A tree holding anything
// else (particles, colour layers, a sprite with a foreign program) makes it
// decline, and the caller draws instead. A sprite subclass that draws its
// quad exactly as a sprite does may be registered as one.
class AlphaProbe {
public:
    // False when the tree holds something the probe cannot predict.
    static bool drawnAlpha(stage::Node* node, const stage::Point& point, uint8_t& alpha);

    static void registerQuadSprite(std::type_index type);
    static void registerContainer(std::type_index type);
    template <class T>
    static void registerQuadSprite() {
        registerQuadSprite(std::type_index(typeid(T)));
    }
    template <class T>
    static void registerContainer() {
        registerContainer(std::type_index(typeid(T)));
    }

    // Reads a texture that the GPU has drawn into (a render target's) back
    // once, so that its alpha mask is known until it is drawn into again.
    static bool learnAlphaMask(stage::Texture2D* texture);

    // After a pass that drew `drawn` into `target` over a clear, unturned, at
    // scale 1 and on whole texels, every later draw of the pass keeping the
    // destination alpha (as the dye over a hair piece does): gives the
    // target's texture the alpha the sprite left, sparing the read-back.
    // False, and nothing set, for any other placement or program.
    static bool keepDrawnMask(stage::RenderTexture* target, stage::Sprite* drawn);
};
