/*
 * Fills one layer in a single call: helpers build the nodes, and addShowcaseEffects places them
 * through `at` and picks their z. Pictures are computed on first use and shared through the
 * texture cache by key, while the armature's description is text in the code, registered once with
 * the armature manager. The armature is created without displays and dressed with those pictures
 * before its movement plays.
 */
#include "examples/showcase/ShowcaseEffects.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ArmatureAnimation.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/fx/Bone.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemFont.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"

namespace showcase {

using namespace stage;

namespace {

constexpr unsigned kRows = 24;
const Size kRowSize{220, 56};

// A list of numbered rows in alternating pinks; the view is its own data
// source and delegate, so it lives exactly as long as the list.
class ShowcaseList : public TableView, public TableViewDataSource, public TableViewDelegate {
public:
    static ShowcaseList* create(const Size& view) { return createAutoreleased<ShowcaseList>(view); }
    using TableView::init;
    // The list passes itself as the data source, and reloadData comes last, when source and
    // delegate are both in place.
    bool init(const Size& view) {
        if (!TableView::init(this, view)) return false;
        setDelegate(this);
        reloadData();
        return true;
    }

    Size cellSizeForTable(TableView*) override { return kRowSize; }
    unsigned numberOfCellsInTableView(TableView*) override { return kRows; }
    TableViewCell* tableCellAtIndex(TableView* t, unsigned idx) override {
        // A reused cell still carries the plate and label of another row, so both are thrown away
        // and built again for idx.
        TableViewCell* cell = t->dequeueCell();
        if (!cell) cell = TableViewCell::create();
        cell->removeAllChildren();
        // Rows count from 0 here and from 1 on screen: idx 0 is "row 1" on the darker pink.
        Color4B fill = idx % 2 ? Color4B{255, 214, 232, 255} : Color4B{250, 170, 205, 255};
        // The plate is 4 units lower than its row, 52 of 56, which leaves a gap between
        // neighbours.
        LayerColor* plate = LayerColor::create(fill, kRowSize.width, kRowSize.height - 4);
        // The last argument is the tag, by which tint finds the plate again.
        cell->addChild(plate, 0, 1);
        Label* text = Label::create(format("row %u", idx + 1), "Helvetica", 30);
        text->setColor({110, 30, 90});
        text->setPosition(kRowSize.width / 2, kRowSize.height / 2);
        cell->addChild(text, 1);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        log("showcase: row %u tapped", cell->getIdx() + 1);
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { tint(cell, 170); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { tint(cell, 255); }

private:
    // Only the plate fades while a row is pressed; the label is its sibling, not its child, and
    // keeps its opacity.
    static void tint(TableViewCell* cell, uint8_t opacity) {
        if (Node* plate = cell->getChildByTag(1)) plate->setOpacity(opacity);
    }
};

// A soft white dot for the sparkles.
Texture2D* sparkTexture() {
    const char* key = "showcase-spark";
    if (Texture2D* t = TextureCache::getInstance()->textureForKey(key)) return t;
    const int n = 32;
    Image img;
    img.initWithSize(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Both run from about -1 to 1 across the picture: x = 0 gives -0.96875.
            float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
            // Corners are further than 1 from the centre and would go negative, so they stop at 0.
            // Squaring makes the glow fall off quickly: halfway out a is 0.5 and the alpha 63.
            float a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            img.setPixel(x, y, Color4B{255, 255, 255, static_cast<uint8_t>(255 * a * a)});
        }
    return TextureCache::getInstance()->addImage(&img, key);
}

// With their variances, particles live between 1.0 and 1.8 seconds and fly off in all directions,
// 90 degrees plus or minus 180, while gravity pulls them down. These colours are fractions from 0
// to 1, not bytes.
ParticleSystem* sparkles() {
    ParticleConfig c;
    c.maxParticles = 60;
    c.life = 1.4f;
    c.lifeVar = 0.4f;
    c.angle = 90;
    c.angleVar = 180;
    c.speed = 130;
    c.speedVar = 40;
    c.gravity = {0, -60};
    c.startSize = 34;
    c.startSizeVar = 10;
    c.endSize = 4;
    c.startColor = {1, 0.9f, 0.2f, 1};
    c.startColorVar = {0, 0.15f, 0.3f, 0};
    c.endColor = {0.95f, 0.3f, 0.7f, 0.3f};
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    p->setTexture(sparkTexture());
    return p;
}

// Two ribbons on a knot, waving: bones with parents, a looping movement and
// displays replaced in code.
const char* kBowJson = R"({
  "version": 1, "frameRate": 30,
  "armatures": [{
    "name": "showcase_bow",
    "bones": [
      {"name": "knot", "displays": []},
      {"name": "left", "parent": "knot", "x": -10, "z": -1, "displays": []},
      {"name": "right", "parent": "knot", "x": 10, "z": -1, "scaleX": -1, "displays": []}
    ],
    "movements": [{"name": "wave", "duration": 40, "loop": true, "tweenEasing": 3, "bones": {
      "knot":  [{"frame": 0, "scaleX": 1, "scaleY": 1}, {"frame": 20, "scaleX": 1.15, "scaleY": 0.9}, {"frame": 40}],
      "left":  [{"frame": 0, "rotation": -12}, {"frame": 20, "rotation": 14}, {"frame": 40, "rotation": -12}],
      "right": [{"frame": 0, "rotation": 12}, {"frame": 20, "rotation": -14}, {"frame": 40, "rotation": 12}]
    }}]
  }]
})";

// Paints an ellipse that fills w by h, or reuses the texture stored under the key. Each call makes
// its own sprite, so callers can share a texture and still choose their own anchor.
Sprite* plate(const char* key, int w, int h, Color4B color, Point anchor) {
    Texture2D* t = TextureCache::getInstance()->textureForKey(key);
    if (!t) {
        Image img;
        img.initWithSize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
                // The distance to the edge is scaled by half the width to soften the outline: in
                // the 56-pixel knot a point 0.02 inside gets 0.56, and from 1/28 inwards it is
                // opaque.
                float edge = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * w * 0.5f, 0.0f, 1.0f);
                img.setPixel(x, y,
                             Color4B{color.r, color.g, color.b, static_cast<uint8_t>(255 * edge)});
            }
        t = TextureCache::getInstance()->addImage(&img, key);
    }
    Sprite* s = Sprite::createWithTexture(t);
    s->setAnchorPoint(anchor);
    return s;
}

Armature* bow() {
    auto* mgr = ArmatureDataManager::getInstance();
    // The manager outlives the layer, and going back to page 0 runs this again, so the text is
    // registered only if it isn't there yet.
    if (!mgr->isFileRegistered("showcase_bow.ExportJson"))
        mgr->addArmatureFileText("showcase_bow.ExportJson", kBowJson);
    Armature* a = Armature::create("showcase_bow");
    if (!a) return nullptr;
    // The bones have no displays in the text: the picture is put in at index 0 and must then be
    // selected to show. The bone names must match those in kBowJson, since getBone's result is
    // used unchecked.
    auto dress = [&](const char* bone, Sprite* picture) {
        a->getBone(bone)->replaceDisplay(0, picture);
        a->getBone(bone)->changeDisplayWithIndex(0, true);
    };
    dress("knot", plate("showcase-knot", 56, 56, {235, 60, 150, 255}, {0.5f, 0.5f}));
    // Both ribbons use one picture, anchored at the middle of its right end, where it meets the
    // knot. The right bone's scaleX of -1 mirrors it to the other side.
    dress("left", plate("showcase-ribbon", 130, 60, {250, 120, 190, 255}, {1, 0.5f}));
    dress("right", plate("showcase-ribbon", 130, 60, {250, 120, 190, 255}, {1, 0.5f}));
    // Comes after the dressing, because the box depends on the displays.
    a->refreshContentBox();
    a->getAnimation()->play("wave");
    return a;
}

void playSound() {
    const char* file = "sound/Common_button02.mp3";
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    // If no full path is found, the plain name goes to the backend instead.
    unsigned id =
        AudioEngine::getInstance()->getBackend().playEffect(path.empty() ? file : path, false);
    log("showcase: sound %s -> effect %u", file, id);
}

}  // namespace

void addShowcaseEffects(Node* layer, const std::function<Point(float, float)>& at) {
    // The 24 rows are 1344 units high in a view of 260, so between four and five show at a time.
    ShowcaseList* list = ShowcaseList::create({kRowSize.width, 260});
    list->setPosition(at(0.04f, 0.3f));
    layer->addChild(list, 2);

    ParticleSystem* p = sparkles();
    p->setPosition(at(0.5f, 0.62f));
    layer->addChild(p, 1);  // glowing over the star

    // Without an armature the rest of the effects are still added.
    if (Armature* a = bow()) {
        a->setPosition(at(0.77f, 0.43f));
        a->setScale(0.75f);
        layer->addChild(a, 2);
    }

    // A text box the keyboard (or a script's `type` step) writes into.
    const Size boxSize{180, 60};
    LayerColor* field =
        LayerColor::create(Color4B{255, 255, 255, 255}, boxSize.width, boxSize.height);
    // The plate is placed by its corner and the text box by its centre, so only the plate is moved
    // by half its size. It has the lower z and stays behind the text.
    field->setPosition(at(0.82f, 0.33f) - Point{boxSize.width / 2, boxSize.height / 2});
    layer->addChild(field, 2);
    EditBox* box = EditBox::create(boxSize, "");
    box->setPlaceHolder("type here");
    box->setFontColor({110, 30, 90});
    box->setMaxLength(10);
    box->setPosition(at(0.82f, 0.33f));
    layer->addChild(box, 3);

    MenuItemFont* sound = MenuItemFont::create("Sound", [](Ref*) { playSound(); });
    sound->setColor({120, 40, 160});
    MenuItemFont* message = MenuItemFont::create(
        "Message", [](Ref*) { showMessageBox("Hello from the engine!\n你好！", "Showcase"); });
    message->setColor({120, 40, 160});
    Menu* menu = Menu::create({sound, message});
    menu->alignItemsHorizontallyWithPadding(80);
    menu->setPosition(at(0.5f, 0.1f));
    layer->addChild(menu, 3);
}

}  // namespace showcase
