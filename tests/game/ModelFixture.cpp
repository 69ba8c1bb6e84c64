/*
 * Puts a model at a fixed point of the scene and reads back the pixel drawn at a given point of
 * it.
 */
#include "ModelFixture.h"

#include "engine/fx/ArmatureDataManager.h"
#include "engine/io/Image.h"
#include "game/model/ModelSprite.h"

void ModelTest::SetUp() {
    ScreenTest::SetUp();
}

void ModelTest::TearDown() {
    ScreenTest::TearDown();
}

ModelSprite* ModelTest::makeModel(int skin) {
    ModelSprite* model = ModelSprite::createWithSkin(static_cast<ModelSkin>(skin));
    if (!model) return nullptr;
    model->setAnchorPoint({0, 0});
    model->setPosition(kModelAt);
    scene()->addChild(model);
    return model;
}

stage::Color4B ModelTest::pixelAt(const stage::Image* img, stage::Point modelPoint) {
    const stage::Point p = world(modelPoint);
    // Row 0 is the top while y grows upwards, so the row is flipped: at height 1152, y = 70 reads
    // row 1081.
    return img->getPixel(static_cast<int>(p.x), img->getHeight() - 1 - static_cast<int>(p.y));
}

stage::Color4B ModelTest::drawnAt(stage::Point modelPoint) {
    stage::Image* img = drawScene();
    const stage::Color4B c = pixelAt(img, modelPoint);
    img->release();
    return c;
}
