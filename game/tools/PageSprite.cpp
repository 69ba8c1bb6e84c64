/*
 * Makes page dots from one of four pictures, chosen by style and state; the same file-name choice
 * serves creation, which starts unselected, and later switching.
 */
#include "game/tools/PageSprite.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

PageSprite* PageSprite::create(int pageNo, bool levelStyle) {
    auto* dot = new PageSprite();
    if (!dot->init(getFileName(levelStyle, false))) {
        delete dot;
        return nullptr;
    }
    dot->pageNo = pageNo;
    dot->levelStyle = levelStyle;
    dot->selected = false;
    dot->autorelease();
    return dot;
}

std::string PageSprite::getFileName(bool levelStyle, bool selected) {
    if (levelStyle) return selected ? "cpo_page_sel.png" : "cpo_page.png";
    return selected ? "tsv_page_sel.png" : "tsv_page.png";
}

void PageSprite::switchSelecteStatus(bool on) {
    if (on == selected) return;
    selected = on;
    stage::Texture2D* tex =
        stage::TextureCache::getInstance()->addImage(getFileName(levelStyle, selected));
    if (!tex) return;  // the cache has said why; the dot keeps its picture
    setTexture(tex);
    // The texture rectangle is reset to the whole new picture, as the plain and selected pictures
    // may differ in size.
    const stage::Size s = tex->getContentSize();
    setTextureRect(stage::Rect(0, 0, s.width, s.height));
}
