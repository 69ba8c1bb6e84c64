/*
 * Draws text labels into off-screen render textures and judges them by content size, by pixels of
 * at least half alpha and by the renderer's draw counter. Exact glyph shapes depend on the font in
 * use, so the checks on text are bounds and ratios with room to spare. A drawing test sets the
 * label up with a corner anchor, sizes a target for it, draws, and only then reads the picture
 * back.
 */
#include "engine/gl_support.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemFont.h"

using namespace stage;
using gltest::drawInto;

namespace {

// Pixels of the picture whose alpha is at least half.
int inkedPixels(RenderTexture* rt) {
    // The caller owns the image that newImage hands back, so it is released once the count is
    // done.
    Image* img = rt->newImage();
    int n = 0;
    for (int y = 0; y < img->getHeight(); ++y)
        for (int x = 0; x < img->getWidth(); ++x) n += img->getPixel(x, y).a >= 128;
    img->release();
    return n;
}

}  // namespace

using LabelTest = GLTest;

TEST_F(LabelTest, ChineseTextDrawsGlyphsInTheLabelColour) {
    Label* label = Label::create("抵制不良游戏", "Helvetica", 24);
    ASSERT_NE(label, nullptr);
    Size s = label->getContentSize();
    EXPECT_GT(s.width, 24 * 5);  // six wide characters
    EXPECT_GE(s.height, 24);
    label->setColor({255, 0, 0});
    // With the anchor in the corner the label's box and the render texture, which has the same
    // size, coincide.
    label->setAnchorPoint({0, 0});
    RenderTexture* rt =
        RenderTexture::create(static_cast<int>(s.width), static_cast<int>(s.height));
    drawInto(rt, label);
    EXPECT_GT(inkedPixels(rt), 100);
    Image* img = rt->newImage();
    bool onlyRed = true;
    // Steps through four bytes per pixel and looks at green and blue only, so half-covered edge
    // pixels pass as long as they are shades of red. A blank picture would pass as well, which is
    // why the ink count comes first.
    for (size_t i = 0; i < img->getDataLen(); i += 4)
        onlyRed &= img->getData()[i + 1] == 0 && img->getData()[i + 2] == 0;
    img->release();
    EXPECT_TRUE(onlyRed);
}

// Missing glyphs would all look alike (empty or the same box); real ones do not.
TEST_F(LabelTest, IdeographsHaveTheirOwnShapes) {
    auto ink = [](const char* text) {
        Label* l = Label::create(text, "Helvetica", 40);
        l->setAnchorPoint({0, 0});
        Size s = l->getContentSize();
        RenderTexture* rt = RenderTexture::create(int(s.width), int(s.height));
        drawInto(rt, l);
        return inkedPixels(rt);
    };
    int simple = ink("一");
    int dense = ink("霸");
    // This floor gives the ratio below its meaning: with no ink at all for the simple sign, any
    // dense one would win.
    EXPECT_GT(simple, 10);
    EXPECT_GT(dense, simple * 3);
}

TEST_F(LabelTest, LinesDimensionsAndChangesResizeTheLabel) {
    Label* one = Label::create("Salon", "Helvetica", 20);
    Label* two = Label::create("Salon\nSalon", "Helvetica", 20);
    ASSERT_TRUE(one && two);
    EXPECT_NEAR(two->getContentSize().width, one->getContentSize().width, 1);
    EXPECT_GT(two->getContentSize().height, one->getContentSize().height * 1.6f);
    Label* boxed =
        Label::create("Salon", "Helvetica", 20, {200, 80}, TextHAlign::Left, TextVAlign::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(200, 80));
    // The width is saved first because setString resizes this same label.
    float before = one->getContentSize().width;
    one->setString("Salon salon");
    EXPECT_GT(one->getContentSize().width, before * 1.5f);
    one->setString("");
    EXPECT_EQ(one->getContentSize(), Size(0, 0));
    // An empty label has no size to build a target from, hence the fixed 4x4 one. The counter is
    // read just before drawInto, so a single quad from the label would show.
    unsigned long draws = renderer()->getDrawCount();
    RenderTexture* rt = RenderTexture::create(4, 4);
    drawInto(rt, one);
    EXPECT_EQ(renderer()->getDrawCount(), draws);  // nothing to draw
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideItsBox) {
    struct Case {
        TextHAlign h;
        TextVAlign v;
        bool right, top;  // where the ink's centre lies
    };
    const Case cases[] = {{TextHAlign::Left, TextVAlign::Top, false, true},
                          {TextHAlign::Right, TextVAlign::Bottom, true, false}};
    for (const Case& c : cases) {
        Label* l = Label::create("ab", "Helvetica", 20, {200, 100}, c.h, c.v);
        l->setAnchorPoint({0, 0});
        RenderTexture* rt = RenderTexture::create(200, 100);
        drawInto(rt, l);
        Image* img = rt->newImage();
        double sx = 0, sy = 0, n = 0;
        // Sums the coordinates of the inked pixels, so that sx / n and sy / n give the centre of
        // the ink, compared below with the box's middle at (100, 50).
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (img->getPixel(x, y).a >= 128) sx += x, sy += y, n += 1;
        img->release();
        ASSERT_GT(n, 0);
        EXPECT_EQ(sx / n > 100, c.right);
        EXPECT_EQ(sy / n < 50, c.top);  // image rows run from the top
    }
}

TEST_F(LabelTest, FontItemTakesTheTextSize) {
    MenuItemFont::setDefaultFontSize(30);
    MenuItemFont* item = MenuItemFont::create("Play");
    ASSERT_NE(item, nullptr);
    Size before = item->getContentSize();
    EXPECT_EQ(before, item->getTextLabel()->getContentSize());
    // Going from 30 to 60 should about double the width; 1.6 leaves room for rounding in the
    // font's metrics.
    item->setFontSize(60);
    EXPECT_GT(item->getContentSize().width, before.width * 1.6f);
    MenuItemFont::setDefaultFontSize(32);
}
