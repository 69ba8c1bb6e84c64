#pragma once

namespace stage {
class Sprite;
}

// A picture kept only at the size it shows. A snapshot drawn at the size of
// the screen and shown at a fraction of it would hold every texel of the
// screen for as long as it shows; this draws it once, where it stands, into a
// texture of just the frame pixels it covers, lined up with them, so the
// screen shows the same pixels from far fewer texels.
class ShownPicture {
public:
    // Call with the sprite where it shows at rest. Its picture moves to a
    // child lined up with the frame's pixels and the sprite lets its own
    // texture go; its size, place and content size stay, so layout and
    // bounding boxes read as before. False, with nothing changed, when the
    // sprite is turned or mirrored by its transform, or covers as many frame
    // pixels as its picture has texels (nothing to gain).
    static bool shrink(stage::Sprite* sprite);
    // The sprite that draws the picture now: the sprite itself, or its child
    // once shrunk. Null for an empty sprite.
    static stage::Sprite* showing(stage::Sprite* sprite);
};
