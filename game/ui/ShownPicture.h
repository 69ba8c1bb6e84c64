#pragma once

#include <initializer_list>
#include <vector>

namespace stage {
class Node;
class Sprite;
}  // namespace stage

// A picture kept only at the size it shows. A snapshot drawn at the size of
// the screen and shown at a fraction of it, or a card of large pictures shown
// small, would hold every texel of its pictures for as long as it shows; this
// draws it once, where it stands, into a texture of just the frame pixels it
// covers, lined up with them, so the screen shows the same pixels from far
// fewer texels.
class ShownPicture {
public:
    // Call with the sprite where it shows at rest. The sprite and its visible
    // children but the `live` ones (buttons, what still moves) are drawn into
    // a child lined up with the frame's pixels; the sprite and the children
    // drawn let their textures go (the cache's too, when nothing else shows
    // them) and those children are hidden. Sizes, places and content sizes
    // stay, so layout and bounding boxes read as before. False, with nothing
    // changed, when the sprite is turned or mirrored by its transform, or
    // covers as many frame pixels as its own picture has texels.
    static bool shrink(stage::Sprite* sprite, std::initializer_list<stage::Node*> live = {});
    // The same with every child live: only the sprite's own picture is drawn
    // into the child (a card whose contents page or change).
    static bool shrinkOwnPicture(stage::Sprite* sprite);
    // Undoes a shrink's picture: the child goes. Whoever shrank the sprite
    // gives it and its hidden children their pictures back. False when the
    // sprite was not shrunk.
    static bool grow(stage::Sprite* sprite);
    // The sprite that draws the picture now: the sprite itself, or its child
    // once shrunk. Null for an empty sprite.
    static stage::Sprite* showing(stage::Sprite* sprite);

private:
    static bool shrinkWith(stage::Sprite* sprite, const std::vector<stage::Node*>& live);
};
