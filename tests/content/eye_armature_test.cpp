#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/fx/Armature.h"
#include "engine/fx/ArmatureAnimation.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/gl_support.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"

using namespace stage;
using gltest::drawInto;
using gltest::pixelAt;

namespace {

// The body picture's eye whites and the eye armature drawn where the model
// puts it: the armature must land its irises in those whites, and its lids
// must close over them when it blinks.
class EyeArmatureTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        const char* env = std::getenv("SALON_RESOURCES");
        auto* files = FileUtils::getInstance();
        files->setResourceRoot(env ? env : "resources");
        files->setSearchPaths({"image"});
        ArmatureDataManager::getInstance()->clear();
        ASSERT_TRUE(
            ArmatureDataManager::getInstance()->addArmatureFileInfo("eye_model55.ExportJson"));
    }
    void TearDown() override {
        ArmatureDataManager::getInstance()->clear();
        GLTest::TearDown();
    }

    // Body of skin 0 with the eyes at (218, 608), as the model lays them out,
    // playing "act".
    void build() {
        model_ = Node::create();
        Sprite* body = Sprite::create("mosp_skin_0.png");
        ASSERT_NE(body, nullptr);
        body->setAnchorPoint({0, 0});
        model_->addChild(body, 0);
        eyes_ = Armature::create("eye_model55");
        ASSERT_NE(eyes_, nullptr);
        eyes_->setAnchorPoint({0.5f, 0.5f});
        eyes_->setPosition(218, 608);
        eyes_->getAnimation()->play("act");
        model_->addChild(eyes_, 30);
        rt_ = RenderTexture::create(436, 1000);
        ASSERT_NE(rt_, nullptr);
    }
    void frame() { eyes_->update(1.0f / 60); }
    Color4B at(int x, int y) {
        drawInto(rt_, model_);
        return pixelAt(rt_, x, y);
    }

    Node* model_ = nullptr;
    Armature* eyes_ = nullptr;
    RenderTexture* rt_ = nullptr;
};

bool dark(Color4B c) {
    return c.a > 200 && c.r + c.g + c.b < 240;
}
bool eyeWhite(Color4B c) {
    return c.a > 200 && c.r > 220 && c.g > 220 && c.b > 225;
}
bool skin(Color4B c) {
    return c.a > 200 && c.r > 230 && c.g > 190 && c.g < 235 && c.b < 215;
}

}  // namespace

TEST_F(EyeArmatureTest, IrisesSitInTheEyeWhitesAndTheLidsCloseOverThem) {
    build();
    const int eyeX[] = {138, 298};
    for (int x : eyeX) {
        EXPECT_TRUE(dark(at(x, 604))) << "pupil of the eye at x " << x;
        // inside the eye, beside the iris: white shows
        EXPECT_TRUE(eyeWhite(at(x + 40, 612))) << "eye white at x " << x + 40;
    }
    EXPECT_TRUE(skin(at(218, 608))) << "skin between the eyes";
    EXPECT_TRUE(skin(at(138, 690))) << "skin above the left eye";

    // "act" blinks about two seconds in: some frame then shows both lids shut
    bool shut = false;
    for (int f = 1; f <= 150 && !shut; ++f) {
        frame();
        if (f >= 110) shut = skin(at(eyeX[0], 604)) && skin(at(eyeX[1], 604));
    }
    EXPECT_TRUE(shut) << "the lids never closed over the pupils";
}
