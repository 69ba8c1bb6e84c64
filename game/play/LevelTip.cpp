/*
 * Builds the tip screen of a level and moves on to the play view. init() sets up the pictures, the
 * next button and the observer for ad messages, and schedules showTip(). That reads the level's
 * entry from the table, shows its text, plays its sound and schedules nextStep() after the entry's
 * delay. The button and that timer both end in nextStep(), where isLeaving lets only the first of
 * them start the curtain.
 */
#include "game/play/LevelTip.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Scalar.h"
#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/JNICommon.h"
#include "game/model/ModelSprite.h"
#include "game/play/CorePlayView.h"
#include "game/sound/KPAudio.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MainLayers.h"
#include "game/ui/MultiResolutionSupport.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/ShownPicture.h"
#include "game/ui/SpringMenuItem.h"

namespace {

constexpr float kFontPoints = 15;
const stage::Color3B kTextColour{110, 40, 100};

// Decides both the picture of the next button and the text read from the table; every other
// language gets the English ones.
bool chinese() {
    return stage::DeviceInfo::getLanguageType() == stage::LanguageType::Chinese;
}

}  // namespace

LevelTip::~LevelTip() {
    // The observer's function holds a bare pointer to this screen, so it has to be gone before the
    // screen is.
    stage::NotificationCenter::getInstance()->removeObserver(this, "ADMOB_NOTIFICATION");
}

bool LevelTip::init() {
    if (!Layer::init()) return false;
    isLeaving = false;
    const stage::Director* d = stage::Director::getInstance();
    const stage::Size size = d->getVisibleSize();
    const stage::Point origin = d->getVisibleOrigin();

    background = pictureOrEmpty(CorePlayView::kBackgroundFile);
    background->setPosition(d->getVisibleRect().center());
    addChild(background, 0);

    // Without a model the screen still works: it shows the salon, the tip and the button.
    if (ModelSprite* model = ModelSprite::createWithSkin(CorePlayView::changeToSkin(level))) {
        model->setPosition(size.width * 0.5f + origin.x + 15,
                           origin.y + model->getBoundingBox().size.height * 0.5f);
        addChild(model, 1);
        // Free play is level -1 and leaves the lashes alone.
        if (level >= 0) model->setDefaultEyelashWithCopymode();
    }

    SpringMenuItem* next = SpringMenuItem::createSpringMenuItem(
        pictureOrEmpty(chinese() ? "lvlt_next_cn.png" : "lvlt_next.png"), this, &LevelTip::nextStep,
        true, SpringMenuItem::kButtonInterval, true);
    const stage::Size button = next->getContentSize();
    // Keeps the button 20 from the top and right edges. With a width of 640, an origin of 0 and a
    // button 100 wide, its middle is at 640 - 20 - 50 = 570.
    next->setPosition(size.width + origin.x - 20 - button.width * 0.5f,
                      size.height + origin.y - 20 - button.height * 0.5f);
    nextMenu = stage::Menu::create({next});
    nextMenu->setPosition(0, 0);
    addChild(nextMenu, 2);

    textBg = pictureOrEmpty("lvlt_textBg.png");
    textBg->setPosition(size.width * 0.5f + origin.x,
                        origin.y + textBg->getContentSize().height * 0.5f);
    addChild(textBg, 3);

    stage::NotificationCenter::getInstance()->addObserver(
        this, "ADMOB_NOTIFICATION", [this](stage::Ref* object) { admobNotification(object); });
    scheduleOnce([this](float) { showTip(); }, "LevelTip::showTip", kTipAfter);
    return true;
}

void LevelTip::onEnter() {
    Layer::onEnter();
    // On a small screen the salon keeps only the pixels it covers.
    ShownPicture::shrink(background);
}

// Falls back piece by piece: without an entry the Tip keeps its empty strings and the 8 seconds,
// and a missing text, sound or delay leaves just that field at its default.
LevelTip::Tip LevelTip::readTip(int level) {
    Tip tip;
    stage::Array* table =
        stage::FileUtils::getInstance()->createArrayWithContentsOfFile("lvlTip.plist");
    // The level is the index in the table. The sign is tested before the cast, because -1 would
    // turn into a huge unsigned index.
    auto* entry =
        table && level >= 0 ? table->at<stage::Dictionary>(static_cast<size_t>(level)) : nullptr;
    if (!entry) {
        stage::log("LevelTip: no tip for level %d, none shown", level);
        return tip;
    }
    if (stage::String* text = entry->stringForKey(chinese() ? "zh" : "en"))
        tip.text = text->getString();
    if (stage::String* sound = entry->stringForKey("sound")) tip.sound = sound->getString();
    const std::string delay = entry->valueForKey("delay");
    char* end = nullptr;
    const float seconds = std::strtof(delay.c_str(), &end);
    // The whole string has to be a number from 0 up to but not including 600. "3.5" passes; "",
    // "3s", "-1" and "600" do not, and neither does "nan", since its comparisons are false.
    if (!delay.empty() && end && *end == '\0' && seconds >= 0 && seconds < 600)
        tip.delay = seconds;
    else
        stage::log("LevelTip: level %d has no usable delay, %g s used", level, kDefaultDelay);
    return tip;
}

void LevelTip::showTip() {
    const Tip tip = readTip(level);
    const stage::Director* d = stage::Director::getInstance();
    const stage::Point origin = d->getVisibleOrigin();
    if (!tip.text.empty()) {
        const stage::Size box = textBg->getContentSize();
        // The font size is given for a height of 640 and grows with the design height; a height of
        // 1280 would give 30 points.
        const float points = MultiResolutionSupport::kDesignHeight / 640 * kFontPoints;
        // The text area shrinks by the visible origin on both sides plus a margin: a box 600 wide
        // with an origin of 16 leaves 600 - 52 = 548.
        const stage::Size area(box.width - (2 * origin.x + 20), box.height - 40);
        if (stage::Label* label =
                stage::Label::create(tip.text, "ec.ttf", points, area, stage::TextHAlign::Left,
                                     stage::TextVAlign::Center)) {
            label->setPosition(box.width * 0.5f + 5, box.height * 0.5f - 5);
            label->setColor(kTextColour);
            textBg->addChild(label, 1);
        }
    }
    if (!tip.sound.empty()) KPAudio::sound.play(tip.sound);
    // Scheduled even when there was no text or sound, so the level starts by itself. With the
    // default delay that is 8 seconds after the tip's moment.
    scheduleOnce([this](float) { nextStep(); }, "LevelTip::nextStep", tip.delay);
}

// The timer calls this without a sender. Whichever of timer and button comes second returns at the
// first line, so one ad call and one play view are made.
void LevelTip::nextStep(stage::Ref*) {
    if (isLeaving) return;
    isLeaving = true;
    JNICommon::showInterstitial(1);
    // The new layer is not in a scene yet. If no curtain can be made to take it over, it is
    // released below instead of being leaked.
    stage::Layer* next = MainLayers::make(MainLayers::Kind::PlayView, level);
    LoadingLayer* curtain = next ? LoadingLayer::create() : nullptr;
    if (curtain)
        curtain->setCurrentAndNextLayer(this, next, true);
    else if (next)
        next->release();
}

void LevelTip::admobNotification(stage::Ref* object) {
    auto* state = dynamic_cast<stage::Integer*>(object);
    if (!state || !nextMenu) return;
    // Shifts the whole menu down by the ad's height, so a height of 90 puts it at -90. The value 2
    // puts it back, and other values change nothing.
    if (state->getValue() == 1)
        nextMenu->setPosition(0, -JNICommon::getAdomHeight());
    else if (state->getValue() == 2)
        nextMenu->setPosition(0, 0);
}
