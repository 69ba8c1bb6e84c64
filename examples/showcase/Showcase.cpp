/*
 * Builds a two-page demo whose pictures are computed pixel by pixel on first use and then taken
 * from the texture cache by key. Launch sets the design resolution and runs page 0; the layer's
 * init lays everything out from fractions of the visible size, and its second menu item builds a
 * fresh layer for the other page and fades to it. Taps change one label and one star sprite, which
 * the layer reaches through plain pointers to its own children.
 */
#include "examples/showcase/Showcase.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/io/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemFont.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "examples/showcase/ShowcaseEffects.h"

namespace showcase {

using namespace stage;

namespace {

// Pictures drawn in code, so the showcase needs no resource files. Coverage
// at the edge is the distance to the shape, for smooth outlines.
using Shape = float (*)(float x, float y);  // signed distance in pixels, < 0 inside

// The shape is called in units of half the picture, with y upwards, and c turns its result back
// into pixels, so one shape fits any size. The key alone identifies a cached picture: a later call
// with the same key gets the first one, whatever its size and colours.
Texture2D* paint(const char* key, int size, Shape shape, Color4B inner, Color4B outer) {
    if (Texture2D* t = TextureCache::getInstance()->textureForKey(key)) return t;
    Image img;
    img.initWithSize(size, size);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples sit at pixel centres: with size 96, c is 48, so x = 0 gives px = -47.5 and x
            // = 95 gives 47.5. Row 0 gets the largest py.
            float px = x + 0.5f - c, py = c - (y + 0.5f);
            float d = shape(px / c, py / c) * c;
            // The soft edge is one pixel wide: d = -0.5 is opaque, 0 is half covered and 0.5 is
            // clear.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            // Corners lie further than c from the centre, so the blend is clamped to the outer
            // colour there.
            float t = std::clamp(std::sqrt(px * px + py * py) / c, 0.0f, 1.0f);
            // The bytes are promoted to int, so b - a may be negative: from 250 to 170 at t = 0.5
            // gives 210.
            auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
            img.setPixel(x, y,
                         Color4B{mix(inner.r, outer.r), mix(inner.g, outer.g),
                                 mix(inner.b, outer.b), static_cast<uint8_t>(255 * cover)});
        }
    return TextureCache::getInstance()->addImage(&img, key);
}

// The radius of 0.95 leaves a margin for the soft edge: 60.8 of 64 pixels in the 128-pixel dot.
float circle(float x, float y) {
    return std::sqrt(x * x + y * y) - 0.95f;
}

float diamond(float x, float y) {
    return (std::fabs(x) * 0.8f + std::fabs(y)) - 0.9f;
}

// The edge swings between 0.29 and 0.95 five times a turn. At the top a is pi/2, so the cosine's
// argument is 2 pi and a tip points straight up.
float star(float x, float y) {
    float r = std::sqrt(x * x + y * y);
    float a = std::atan2(y, x);
    float edge = 0.62f + 0.33f * std::cos(5 * a - static_cast<float>(M_PI) / 2);
    return r - edge;
}

Sprite* spriteOf(Texture2D* t, Point at) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(at);
    return s;
}

class ShowcaseLayer : public LayerColor {
public:
    static ShowcaseLayer* create(int page) { return createAutoreleased<ShowcaseLayer>(page); }

    using LayerColor::init;
    bool init(int page) {
        Color4B bg = page == 0 ? Color4B{255, 228, 240, 255} : Color4B{225, 235, 255, 255};
        if (!LayerColor::init(bg)) return false;
        page_ = page;
        Director* d = Director::getInstance();
        const Size vs = d->getVisibleSize();
        const Point o = d->getVisibleOrigin();
        // The visible area need not begin at zero under the NoBorder policy, so its origin is
        // added to each fraction.
        auto at = [&](float fx, float fy) {
            return Point(o.x + vs.width * fx, o.y + vs.height * fy);
        };

        Texture2D* starTex =
            paint("showcase-star", 160, star, {255, 250, 190, 255}, {255, 170, 40, 255});
        Texture2D* gemTex =
            paint("showcase-gem", 96, diamond, {200, 255, 255, 255}, {60, 140, 255, 255});
        Texture2D* dotTex =
            paint("showcase-dot", 128, circle, {255, 200, 230, 255}, {230, 90, 170, 255});

        // Soft bubbles behind everything.
        for (int i = 0; i < 6; ++i) {
            // Three heights and sizes repeat: i = 4 sits at 0.72, 0.11 with scale 0.8.
            Sprite* b = spriteOf(dotTex, at(0.12f + 0.15f * i, 0.06f + 0.05f * (i % 3)));
            b->setScale(0.6f + 0.2f * (i % 3));
            b->setOpacity(110);
            // The two moves cancel out, so a bubble doesn't drift; times from 1.6 to 2.6 seconds
            // let the six fall out of step.
            b->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(1.6f + 0.2f * i, Point(0, 40)),
                                 MoveBy::create(1.6f + 0.2f * i, Point(0, -40)))));
            addChild(b);
        }

        star_ = spriteOf(starTex, at(0.5f, 0.62f));
        star_->setScale(1.6f);
        star_->runAction(RepeatForever::create(RotateBy::create(6, 360)));
        addChild(star_);

        for (int i = 0; i < 2; ++i) {
            Sprite* g = spriteOf(gemTex, at(i == 0 ? 0.2f : 0.8f, 0.62f));
            g->setFlipX(i == 1);
            // Two loops run side by side, 1.4 seconds for the size and 2.4 for the tint, and each
            // ends at the value it started from.
            g->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.7f, 1.25f), ScaleTo::create(0.7f, 1.0f))));
            g->runAction(RepeatForever::create(Sequence::create(
                TintTo::create(1.2f, 255, 160, 220), TintTo::create(1.2f, 255, 255, 255))));
            addChild(g);
        }

        Label* title = Label::create("Tiara Salon", "Helvetica", 72);
        title->setColor({200, 40, 130});
        title->setPosition(at(0.5f, 0.88f));
        addChild(title);
        Label* sub = Label::create(
            page == 0 ? "engine showcase\n你好，小公主！" : "second scene\n第二个场景", "Helvetica",
            36, Size(vs.width * 0.9f, 110), TextHAlign::Center, TextVAlign::Center);
        sub->setColor({90, 60, 120});
        sub->setPosition(at(0.5f, 0.79f));
        addChild(sub);

        counter_ = Label::create("taps: 0", "Helvetica", 40);
        counter_->setColor({60, 60, 90});
        counter_->setPosition(at(0.5f, 0.4f));
        addChild(counter_);

        MenuItemFont::setDefaultFontSize(56);
        MenuItemFont* tap = MenuItemFont::create("Tap me!", [this](Ref*) { onTap(); });
        tap->setColor({255, 255, 255});
        MenuItemFont* next = MenuItemFont::create(page == 0 ? "Next scene >" : "< Back",
                                                  [page](Ref*) { switchTo(1 - page); });
        next->setColor({120, 40, 160});
        Menu* menu = Menu::create({tap, next});
        menu->alignItemsVerticallyWithPadding(40);
        menu->setPosition(at(0.5f, 0.26f));
        // A button plate under the first item.
        LayerColor* plate =
            LayerColor::create(Color4B{230, 80, 160, 255}, tap->getContentSize().width + 60,
                               tap->getContentSize().height + 20);
        // The item's position is relative to the menu, so the menu's own place is added, and half
        // the plate's size is taken off to centre it. This has to follow the alignment, which
        // moves the item.
        plate->setPosition(
            at(0.5f, 0.26f) + tap->getPosition() -
            Point(plate->getContentSize().width / 2, plate->getContentSize().height / 2));
        addChild(plate);
        addChild(menu);

        // `at` refers to locals of init, so it may be called only until init returns.
        if (page == 0) addShowcaseEffects(this, at);
        setKeypadEnabled(true);
        return true;
    }

    void keyBackClicked() override {
        log("showcase: back key, quitting");
        Director::getInstance()->end();
    }

private:
    static void switchTo(int page) {
        Scene* s = Scene::create();
        s->addChild(ShowcaseLayer::create(page));
        Director::getInstance()->replaceSceneWithFade(s, 0.8f, Color3B{255, 255, 255});
    }

    // The scale targets are absolute, so quick taps don't make the star grow: it comes back to the
    // 1.6 set in init while its rotation goes on.
    void onTap() {
        ++taps_;
        counter_->setString(format("taps: %d", taps_));
        star_->runAction(
            Sequence::create(ScaleTo::create(0.12f, 2.0f), ScaleTo::create(0.2f, 1.6f)));
        log("showcase: tap %d on page %d", taps_, page_);
    }

    Sprite* star_ = nullptr;
    Label* counter_ = nullptr;
    int taps_ = 0;
    int page_ = 0;
};

}  // namespace

bool ShowcaseApp::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    // Set before the layer is created, because its init reads the visible size and origin.
    d->setDesignResolutionSize(768, 1152, ResolutionPolicy::NoBorder);
    Scene* scene = Scene::create();
    ShowcaseLayer* layer = ShowcaseLayer::create(0);
    if (!scene || !layer) return false;
    scene->addChild(layer);
    d->runWithScene(scene);
    return true;
}

void ShowcaseApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
}

void ShowcaseApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
}

stage::Application* createShowcaseApplication() {
    return new ShowcaseApp();
}

}  // namespace showcase
