#pragma once

#include "ScreenTestFixture.h"
#include "engine/base/Color.h"

namespace stage {
class Image;
}
class ModelSprite;

// A screen world for tests of the princess as the engine draws her.
class ModelTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Where the models stand in the scene, as the play view would put one.
    static constexpr stage::Point kModelAt{166, 70};
    static stage::Point world(stage::Point modelPoint) { return modelPoint + kModelAt; }

    // A model of the skin added to the scene, anchored at its bottom-left
    // corner at kModelAt.
    ModelSprite* makeModel(int skin = 0);
    // The pixel of a picture from drawScene covering a model-space point.
    static stage::Color4B pixelAt(const stage::Image* img, stage::Point modelPoint);
    // The scene's drawn pixel covering a model-space point.
    stage::Color4B drawnAt(stage::Point modelPoint);
};
