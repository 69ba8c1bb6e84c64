/*
 * Builds a tool's icon with an optional shadow behind it, and animates it between its home place
 * and a raised place. The selected flag guards the raising and lowering, and the holding flag
 * guards the loading and freeing of textures, so repeated calls cost nothing. File names and
 * sounds are derived from the tool type, and the home position has to be set before the icon is
 * raised or lowered, since both moves aim from it.
 */
#include "game/tools/ToolIconSprite.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "game/sound/KPAudio.h"

namespace {

// Type 2 with the suffix "s" gives "tsv_toolIcon_2s.png", the shadow; "a" and "b" are the two
// halves from getActionJoint.
std::string iconFile(ToolsType type, const char* suffix) {
    return "tsv_toolIcon_" + std::to_string(static_cast<int>(type)) + suffix + ".png";
}

// Null means the tool rises silently; playRockSound checks for it.
const char* rockSound(ToolsType type) {
    if (type == ToolsTypeScissors) return "Common:scissors_1";
    if (type == ToolsTypeGrowth) return "Common:bottle_1";
    if (type >= ToolsTypeClamp1 && type <= ToolsTypeComb4) return "Common:perm_1";
    return nullptr;
}

}  // namespace

ToolIconSprite* ToolIconSprite::create(ToolsType type) {
    auto* icon = new ToolIconSprite();
    if (icon->initWithType(type)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool ToolIconSprite::initWithType(ToolsType type) {
    if (!init(iconFile(type, ""))) return false;
    const std::string shadowFile = iconFile(type, "s");
    // The shadow is optional: ask the cache quietly before loading it.
    if (!stage::FileUtils::getInstance()->fullPathForFilename(shadowFile).empty())
        shadow = stage::Sprite::create(shadowFile);
    if (shadow) {
        const stage::Rect box = boundingBox();
        // A child's position counts from the parent's lower left corner, so half the size centres
        // the shadow on the icon.
        shadow->setPosition(box.size.width * 0.5f, box.size.height * 0.5f);
        addChild(shadow, -1);
    }
    toolType = type;
    selected = false;
    return true;
}

stage::Point ToolIconSprite::getSelOrginPs() const {
    return {homePos.x, homePos.y + 30};
}

bool ToolIconSprite::isDragAble() const {
    return toolType >= ToolsTypeScissors && toolType <= ToolsTypeComb4;
}

// The tip lies a quarter of the icon's size up and to the left: an 80 x 120 icon at (200, 300)
// touches at (180, 330). The bottle works from its own position.
stage::Point ToolIconSprite::getTouchPs() const {
    const stage::Point p = getPosition();
    if (toolType == ToolsTypeGrowth) return p;
    const stage::Rect box = boundingBox();
    return {p.x - box.size.width * 0.25f, p.y + box.size.height * 0.25f};
}

void ToolIconSprite::changeShadowStatus(bool visible) {
    if (shadow) shadow->setVisible(visible);
}

// Stopping the running actions keeps a rise and a descent from pulling at the icon together. The
// shadow goes at once on the way up but returns only when the icon is home.
void ToolIconSprite::setSelStatus(bool raised) {
    if (raised == selected) return;
    selected = raised;
    stopAllActions();
    if (raised) {
        changeShadowStatus(false);
        runAction(stage::Sequence::create(
            stage::MoveTo::create(0.25f, getSelOrginPs()),
            stage::CallFunc::create(this, &ToolIconSprite::playRockSound),
            stage::RotateTo::create(0.2f, -5), stage::RotateTo::create(0.2f, 5),
            stage::RotateTo::create(0.2f, -5), stage::RotateTo::create(0.2f, 5),
            stage::RotateTo::create(0.2f, 0)));
    } else {
        runAction(
            stage::Sequence::create(stage::MoveTo::create(0.25f, homePos),
                                    stage::CallFunc::create(this, &ToolIconSprite::showShadow)));
        // The wobble may have been stopped at a tilt of up to 5 degrees, so the icon is set
        // straight.
        setRotation(0);
    }
}

void ToolIconSprite::playRockSound() {
    if (const char* key = rockSound(toolType)) KPAudio::sound.play(key);
}

stage::Sprite* ToolIconSprite::getActionJoint(bool front) const {
    return stage::Sprite::create(iconFile(toolType, front ? "b" : "a"));
}

// An icon starts out holding, as its pictures are loaded on creation. When letting go, the sprite
// must drop its texture before the cache is asked, or the texture would still count as used and
// stay.
void ToolIconSprite::holdPictures(bool hold) {
    if (hold == holding) return;
    holding = hold;
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    const std::string own = iconFile(toolType, ""), shade = iconFile(toolType, "s");
    if (hold) {
        setTexture(cache->addImage(own));
        if (shadow) shadow->setTexture(cache->addImage(shade));
        return;
    }
    setTexture(nullptr);
    cache->removeTextureForKeyIfUnused(own);
    if (!shadow) return;
    shadow->setTexture(nullptr);
    cache->removeTextureForKeyIfUnused(shade);
}
