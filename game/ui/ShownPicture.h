#pragma once

namespace stage {
class Sprite;
}

// A picture kept only at the size it shows. A snapshot drawn at the size of
// the screen and shown at a fraction of it would hold every texel of the
// screen for as long as it shows; this draws it once into a texture of the
// frame pixels it covers (never more than its own) and shows that in its place.
class ShownPicture {
public:
    // A sprite that shows `picture` as `picture` scaled by `scale` would show
    // (same size and anchor in design units), holding no texture of its own
    // beyond the frame pixels it covers. The original is left as it is; once
    // nothing else holds it, its texture goes. Null when nothing can be drawn.
    static stage::Sprite* make(stage::Sprite* picture, float scale);
};
