/*
 * Runs the change from one main layer to the next behind a falling and rising curtain. init()
 * starts the curtain's fall, setCurrentAndNextLayer() supplies both layers and puts this one in
 * the scene, and from there each step schedules the following one: remove the old layer, purge
 * textures and build the next, upload its pictures, add it, raise the curtain, remove this layer.
 * nextLayerOwned_ records whether the reference to the next layer still has to be released here.
 */
#include "game/ui/LoadingLayer.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/JNICommon.h"
#include "game/sound/KPAudio.h"
#include "game/ui/CurtainPicture.h"

namespace {

constexpr const char* kCurtainPicture = CurtainPicture::kFile;
constexpr const char* kLoadingArmature = "loading.ExportJson";
constexpr const char* kAntiAddictionText =
    "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n"
    "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。";

stage::Point visibleCentre() {
    const stage::Director* d = stage::Director::getInstance();
    stage::Size size = d->getVisibleSize();
    stage::Point origin = d->getVisibleOrigin();
    return {size.width * 0.5f + origin.x, size.height * 0.5f + origin.y};
}

void purgeUnusedTextures() {
    stage::TextureCache::getInstance()->removeUnusedTextures();
}

}  // namespace

void showAntiAddictionTip(stage::Node* node) {
    if (!node) return;
    const stage::Director* d = stage::Director::getInstance();
    // Scales with the design height: 1152 / 640 * 10 gives a font size of 18.
    const float fontSize = d->getDesignResolutionSize().height / 640 * 10;
    stage::Label* label = stage::Label::create(kAntiAddictionText, "Helvetica", fontSize);
    if (!label) return;
    stage::Size size = d->getVisibleSize();
    stage::Point origin = d->getVisibleOrigin();
    label->setPosition(node->convertToNodeSpace({size.width * 0.5f + origin.x, origin.y + 100}));
    label->setColor(stage::Color3B{0, 0, 0});
    node->addChild(label, 999999);
}

LoadingLayer* LoadingLayer::create() {
    return stage::createAutoreleased<LoadingLayer>();
}

bool LoadingLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    showBannerWhenDone_ = false;
    JNICommon::hiddenAdmob();
    // No delayed or timed sound of the layer being left may fire later.
    KPAudio::sound.stopAll();

    // Kept between changes (CurtainPicture): only the first one loads it.
    curtain_ =
        CurtainPicture::getInstance()->keep() ? stage::Sprite::create(kCurtainPicture) : nullptr;
    // An empty sprite stands in for a picture that fails to load, because the later steps use
    // curtain_ without a null test and the whole change hangs on its actions.
    if (!curtain_) {
        if (stage::FileUtils::getInstance()->isFileExist(kCurtainPicture)) {
            stage::log("LoadingLayer: curtain picture %s cannot be decoded", kCurtainPicture);
        } else {
            stage::log("LoadingLayer: curtain picture %s is missing", kCurtainPicture);
        }
        curtain_ = stage::Sprite::create();
    }
    // The curtain is centred before the tip is added because the tip converts a screen position
    // into the curtain's own space. Converted with the curtain already raised, the text would sit
    // too low on it once it came down.
    curtain_->setPosition(visibleCentre());
    addChild(curtain_, 0);
    showAntiAddictionTip(curtain_);
    curtain_->setPosition(curtainRaisedPosition());
    curtain_->runAction(
        stage::Sequence::create(stage::MoveTo::create(kCurtainMove, visibleCentre()),
                                stage::CallFunc::create(this, &LoadingLayer::removeCurrentLayer)));

    stage::ArmatureDataManager::getInstance()->addArmatureFileInfo(kLoadingArmature);
    return true;
}

LoadingLayer::~LoadingLayer() {
    // A layer destroyed before its next layer was handed over must not leak it.
    if (nextLayerOwned_ && nextLayer_) nextLayer_->release();
    stage::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kLoadingArmature);
    purgeUnusedTextures();
}

// The centre of the curtain when its lower edge just touches the top of the visible area. With a
// visible height of 1152, origin 0 and a curtain 1152 high, y is 1152 + 576 = 1728.
stage::Point LoadingLayer::curtainRaisedPosition() const {
    const stage::Director* d = stage::Director::getInstance();
    stage::Size size = d->getVisibleSize();
    stage::Point origin = d->getVisibleOrigin();
    return {size.width * 0.5f + origin.x,
            size.height + origin.y + curtain_->getBoundingBox().size.height / 2};
}

void LoadingLayer::setCurrentAndNextLayer(stage::Layer* current, stage::Layer* next,
                                          bool showBanner) {
    // Both pointers are stored before the parent check, so when that check fails the destructor
    // still releases the next layer.
    currentLayer_ = current;
    nextLayer_ = next;
    nextLayerOwned_ = next != nullptr;
    showBannerWhenDone_ = showBanner;
    if (!current || !current->getParent()) {
        stage::log("LoadingLayer: the current layer is not in a scene");
        return;
    }
    // The old layer loses the back key as soon as the change begins; the next one gets it in
    // removeLoadingLayer().
    current->setKeypadEnabled(false);
    current->getParent()->addChild(this, kZOrder);
}

bool LoadingLayer::touchBegan(stage::Touch* /*touch*/) {
    return true;
}

// Runs when the curtain is fully down. The steps add up to 0.25 + 0.1 + 1.8 + 0.35 = 2.5 seconds,
// so changing one delay changes the length of the whole transition.
void LoadingLayer::removeCurrentLayer() {
    if (currentLayer_) currentLayer_->removeFromParent();
    currentLayer_ = nullptr;
    scheduleOnce([this](float) { releaseCurrentLayer(); }, "LoadingLayer::releaseCurrentLayer",
                 kReleaseDelay);
}

void LoadingLayer::releaseCurrentLayer() {
    // Purging comes before building so that textures the old layer alone was using can go before
    // the next layer's init() asks for its own.
    purgeUnusedTextures();
    buildNextLayer();
    schedule([this](float) { uploadPictures(); }, "LoadingLayer::uploadPictures", 0,
             stage::Node::kRepeatForever, 0);
    scheduleOnce([this](float) { gotoNextLayer(); }, "LoadingLayer::gotoNextLayer",
                 kNextLayerDelay);
}

// A next layer whose init() fails is released here and its pointer cleared, which makes
// gotoNextLayer() and removeLoadingLayer() skip it; the curtain still rises.
void LoadingLayer::buildNextLayer() {
    if (!nextLayer_ || nextLayer_->init()) return;
    stage::log("LoadingLayer: the next layer failed to initialise");
    nextLayerOwned_ = false;
    nextLayer_->release();
    nextLayer_ = nullptr;
}

void LoadingLayer::uploadPictures() {
    stage::TextureCache::getInstance()->uploadDecoded(kUploadTexelsPerFrame);
}

void LoadingLayer::gotoNextLayer() {
    unschedule("LoadingLayer::uploadPictures");
    stage::Node* scene = getParent();
    if (nextLayer_ && scene) {
        // The reference passes to the autorelease pool and the scene takes its own, so the flag is
        // cleared to keep the destructor from releasing the layer a second time. Without a scene
        // this block is skipped and the destructor does the release.
        nextLayerOwned_ = false;
        nextLayer_->autorelease();
        scene->addChild(nextLayer_);
    }
    // The rise takes 0.25 seconds and this layer leaves after 0.35, so the curtain has removed
    // itself by then. Don't use curtain_ after this action has ended.
    curtain_->runAction(stage::Sequence::create(
        stage::MoveTo::create(kCurtainMove, curtainRaisedPosition()), stage::RemoveSelf::create()));
    runAction(
        stage::Sequence::create(stage::DelayTime::create(kFinishDelay),
                                stage::CallFunc::create(this, &LoadingLayer::removeLoadingLayer)));
}

void LoadingLayer::removeLoadingLayer() {
    if (showBannerWhenDone_) JNICommon::showAdmob();
    if (nextLayer_) nextLayer_->setKeypadEnabled(true);
    // Comes last because leaving the scene can drop the final reference to this layer.
    removeFromParent();
}
