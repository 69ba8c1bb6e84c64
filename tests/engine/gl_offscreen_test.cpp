// Drawing a node off-screen under a transform the caller gives: the picture is
// the one moving the node there would have given, and the node is left where
// it was, in its parent, as visible as it was.
#include <cstring>

#include "engine/gl_support.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using namespace stage;
using gltest::makeTexture;

namespace {

constexpr Color4B kR{255, 0, 0, 255}, kG{0, 255, 0, 255}, kB{0, 0, 255, 128},
    kW{255, 255, 255, 255};

// A picture with a child of its own, inside a parent that is itself moved:
// none of that may reach the off-screen picture but through the transform given.
struct Captured {
    Node* parent = Node::create();
    Sprite* node = Sprite::createWithTexture(makeTexture(4, 2, {kR, kG, kB, kW, kW, kB, kG, kR}));
    Captured() {
        Sprite* child = Sprite::createWithTexture(makeTexture(1, 1, {kG}));
        child->setPosition(4, 2);
        node->addChild(child);
        node->setPosition(7, 3);
        node->setRotation(0);
        parent->setPosition(100, 200);
        parent->addChild(node);
    }
};

std::vector<unsigned char> pixels(RenderTexture* rt) {
    Image* img = rt->newImage();
    std::vector<unsigned char> out(img->getData(), img->getData() + img->getDataLen());
    img->release();
    return out;
}

bool anyDrawn(const std::vector<unsigned char>& px) {
    for (size_t i = 3; i < px.size(); i += 4)
        if (px[i]) return true;
    return false;
}

struct Counting : Renderer {
    void beginFrame() override {}
    void endFrame() override {}
    void pushTarget(unsigned, int, int, const Mat4&) override { ++targets; }
    int targets = 0;
};

}  // namespace

class OffscreenDrawTest : public GLTest {
protected:
    void TearDown() override {
        Director::destroyInstance();
        GLTest::TearDown();
    }
};

TEST_F(OffscreenDrawTest, DrawsWhereToldAndLeavesTheNodeAlone) {
    struct Case {
        const char* what;
        Point at;
        float scaleX, scaleY;
        Point anchor;
        float rotation;  // the node's own, which the transform keeps
    };
    const Case cases[] = {
        {"moved", {20, 12}, 1, 1, {0.5f, 0.5f}, 0},
        {"scaled about another anchor", {32, 0}, 3, 2.5f, {0.5f, 0}, 0},
        {"turned and scaled", {30, 30}, 4, 4, {0, 1}, 30},
    };
    for (const Case& c : cases) {
        Captured scene;
        scene.node->setRotation(c.rotation);
        RenderTexture* moved = RenderTexture::create(64, 64);
        RenderTexture* placed = RenderTexture::create(64, 64);
        // As the game's captures did it: move the node there, draw it, put it back.
        const Point at = scene.node->getPosition();
        const Point anchor = scene.node->getAnchorPoint();
        scene.node->setPosition(c.at);
        scene.node->setScaleX(c.scaleX);
        scene.node->setScaleY(c.scaleY);
        scene.node->setAnchorPoint(c.anchor);
        gltest::drawInto(moved, scene.node);
        scene.node->setPosition(at);
        scene.node->setScale(1);
        scene.node->setAnchorPoint(anchor);

        placed->beginWithClear(0, 0, 0, 0);
        placed->drawNode(scene.node, scene.node->transformAt(c.at, c.scaleX, c.scaleY, c.anchor));
        placed->end();

        EXPECT_EQ(scene.node->getPosition(), at) << c.what;
        EXPECT_EQ(scene.node->getParent(), scene.parent) << c.what;
        EXPECT_TRUE(scene.node->isVisible()) << c.what;
        EXPECT_EQ(scene.node->getScaleX(), 1) << c.what;
        EXPECT_EQ(scene.node->getAnchorPoint(), anchor) << c.what;
        const std::vector<unsigned char> want = pixels(moved), got = pixels(placed);
        EXPECT_TRUE(anyDrawn(got)) << c.what;
        EXPECT_TRUE(want == got) << c.what << ": not the picture moving it gave";
    }
}

// An invisible node stays invisible and draws nothing; the pass goes through
// the Director's renderer, so a counting one sees it.
TEST_F(OffscreenDrawTest, HiddenStaysHiddenAndThePassIsTheDirectors) {
    Captured scene;
    scene.node->setVisible(false);
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(scene.node, scene.node->transformAt({8, 8}));
    rt->end();
    EXPECT_FALSE(scene.node->isVisible());
    EXPECT_FALSE(anyDrawn(pixels(rt)));

    Counting counting;
    Director::getInstance()->setRenderer(&counting);
    scene.node->setVisible(true);
    rt->begin();
    EXPECT_EQ(rt->getRenderer(), &counting);
    rt->drawNode(scene.node, scene.node->transformAt({8, 8}));
    rt->end();
    Director::getInstance()->setRenderer(nullptr);
    EXPECT_EQ(counting.targets, 1);
    EXPECT_EQ(counting.getDrawCount(), 2u) << "the node and its child";
    EXPECT_EQ(rt->getRenderer(), nullptr);
}
