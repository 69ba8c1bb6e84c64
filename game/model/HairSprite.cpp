#include "game/model/HairSprite.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "game/model/ColorSprite.h"

namespace {

const char* levelStem(HairLevel level) {
    switch (level) {
        case HairLevelBottom:
            return "bot";
        case HairLevelMiddle:
            return "mid";
        case HairLevelTop:
            return "top";
        default:
            return nullptr;
    }
}

}  // namespace

std::string HairSprite::hairFileName(HairLevel level, int hairType, int length) {
    if (level == HairLevelMagicBangs) return stage::format("hair_mb_%i.png", hairType);
    const char* stem = levelStem(level);
    return stem ? stage::format("hair_%s%i_%i.png", stem, hairType, length) : std::string();
}

std::string HairSprite::lightFileName(HairLevel level, int hairType, int length) {
    if (level == HairLevelMagicBangs) return stage::format("hair_mb_%ih.png", hairType);
    const char* stem = levelStem(level);
    return stem ? stage::format("hair_%s%ih_%i.png", stem, hairType, length) : std::string();
}

HairSprite* HairSprite::create(int hairType, HairLevel level, bool isRight) {
    auto* piece = new HairSprite();
    if (!piece->initPiece(hairType, level, isRight)) {
        delete piece;
        return nullptr;
    }
    piece->refreshContext();
    piece->setAnchorPoint(isRight ? stage::Point(0, 1) : stage::Point(1, 1));
    piece->autorelease();
    return piece;
}

HairSprite* HairSprite::createMagicBangs() {
    auto* piece = new HairSprite();
    if (!piece->initPiece(-1, HairLevelMagicBangs, false)) {
        delete piece;
        return nullptr;
    }
    piece->setAnchorPoint(stage::Point(0.5f, 1));
    piece->autorelease();
    return piece;
}

HairSprite::~HairSprite() {
    if (colorSprite) colorSprite->release();
    if (colorTexture) colorTexture->release();
}

bool HairSprite::initPiece(int type, HairLevel level, bool right) {
    if (!Sprite::init()) return false;
    hairType = type;
    hairLevel = level;
    isRight = right;
    lightSprite = stage::Sprite::create();
    if (!lightSprite) return false;
    lightSprite->setAnchorPoint(stage::Point(0, 0));
    lightSprite->setPosition(0, 0);
    lightSprite->setFlipX(right);
    addChild(lightSprite, 6);
    // The piece shows its render texture, whose rows run bottom-up.
    setFlipY(true);
    return true;
}

void HairSprite::refreshContext() {
    const std::string hairFile = hairFileName(hairLevel, hairType, lengthIdx);
    ColorSprite* fresh = hairFile.empty() ? nullptr : ColorSprite::create(hairFile);
    if (!fresh) {
        stage::log("HairSprite: no hair picture \"%s\" (level %d, type %d, length %d)",
                   hairFile.c_str(), hairLevel, hairType, lengthIdx);
        return;
    }
    if (colorSprite) colorSprite->release();
    colorSprite = fresh;
    colorSprite->setFlipX(isRight);
    colorSprite->retain();

    if (colorTexture) colorTexture->release();
    const stage::Size size = colorSprite->getBoundingBox().size;
    colorTexture =
        stage::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (colorTexture) colorTexture->retain();

    setTexture(colorSprite->getTexture());
    setTextureRect(colorSprite->getTextureRect());

    const std::string lightFile = lightFileName(hairLevel, hairType, lengthIdx);
    stage::Texture2D* light = stage::TextureCache::getInstance()->addImage(lightFile);
    if (!light) {
        stage::log("HairSprite: no highlight picture \"%s\"", lightFile.c_str());
        lightSprite->setTextureRect(stage::Rect());
        return;
    }
    lightSprite->setTexture(light);
    const stage::Size lightSize = light->getContentSize();
    lightSprite->setTextureRect(stage::Rect(0, 0, lightSize.width, lightSize.height));
}

void HairSprite::startBlink(stage::Node* node) {
    auto* blink = stage::RepeatForever::create(stage::Sequence::create(
        stage::TintTo::create(0.5f, 150, 150, 150), stage::TintTo::create(0.5f, 255, 255, 255)));
    node->runAction(blink);
}

void HairSprite::selectTip(bool on, bool withPartner) {
    if (tipSelected == on) return;
    tipSelected = on;
    stopAllActions();
    lightSprite->stopAllActions();
    if (on) {
        startBlink(this);
        startBlink(lightSprite);
    } else {
        setColor(stage::Color3B::white());
        lightSprite->setColor(stage::Color3B::white());
    }
    if (withPartner && partner) partner->selectTip(on, false);
}

void HairSprite::changeHairType(int type, bool withPartner) {
    if (hairType == type) return;
    hairType = type;
    refreshContext();
    if (withPartner && partner) partner->changeHairType(type, false);
}

bool HairSprite::changeLength(int delta, bool withPartner) {
    if (hairLevel == HairLevelMagicBangs) return false;
    const int length = std::clamp(lengthIdx + delta, kMinLength, kMaxLength);
    if (length == lengthIdx) return false;
    lengthIdx = length;
    refreshContext();
    if (withPartner && partner) partner->changeLength(delta, false);
    return true;
}

void HairSprite::cutHair(bool withPartner) {
    changeLength(-1, withPartner);
}

void HairSprite::growHair(bool withPartner) {
    changeLength(+1, withPartner);
}

float HairSprite::getCutedHairMinY() const {
    if (hairLevel == HairLevelMagicBangs) return getPositionY();
    const stage::Rect box = getBoundingBox();
    if ((hairLevel == HairLevelBottom && hairType == 9) ||
        (hairLevel == HairLevelMiddle && (hairType == 7 || hairType == 8)))
        return box.getMidY();
    if (lengthIdx <= kMinLength) return box.getMinY();
    const std::string shorter = hairFileName(hairLevel, hairType, lengthIdx - 1);
    stage::Sprite* measure = stage::Sprite::create(shorter);
    if (!measure) {
        stage::log("HairSprite: cannot measure \"%s\"", shorter.c_str());
        return box.getMinY();
    }
    return getPositionY() - measure->getBoundingBox().size.height;
}

void HairSprite::updateColorRender(const stage::Color3B& colour, stage::RenderTexture* dyeCanvas) {
    if (!colorSprite || !colorTexture) return;
    colorSprite->showDesignatingColor(colour);

    stage::Sprite* dye = dyeCanvas ? dyeCanvas->getSprite() : nullptr;
    if (dye) dye->setBlendFunc(stage::BlendFunc{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA});

    colorTexture->beginWithClear(0, 0, 0, 0);
    const stage::Size size = colorSprite->getBoundingBox().size;
    const stage::Point c(size.width * 0.5f, size.height * 0.5f);
    colorSprite->setPosition(c);
    colorTexture->drawNode(colorSprite);
    if (dye) {
        stage::Director* director = stage::Director::getInstance();
        const stage::Size vs = director->getVisibleSize();
        const stage::Point vo = director->getVisibleOrigin();
        const stage::Point v(vs.width * 0.5f + vo.x, vs.height * 0.5f + vo.y);
        const stage::Point w = convertToWorldSpace(c);
        dye->setPosition(stage::Point(c.x + v.x - w.x, c.y + v.y - w.y));
        colorTexture->drawNode(dye);
    }
    colorTexture->end();

    stage::Sprite* composed = colorTexture->getSprite();
    setTexture(composed->getTexture());
    setTextureRect(composed->getTextureRect());
    setBlendFunc(stage::BlendFunc::premultiplied());
}

void HairSprite::setLightShow(bool show) {
    lightSprite->setVisible(show);
}
