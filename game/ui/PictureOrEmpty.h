#pragma once

#include <string>

namespace stage {
class Sprite;
}

// A sprite of the named picture, or an empty sprite when the picture is
// missing (the texture cache has logged it), so that a screen missing one
// picture still works.
stage::Sprite* pictureOrEmpty(const std::string& name);
