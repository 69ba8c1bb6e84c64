/*
 * Lays the level tiles out in one wide container, opens the first tile without stars, and shows
 * the container a page at a time through a scroll view. The scroll view's own touch handling is
 * off: the dialog's touch methods drag the container, and adjustScrollView settles it on a page or
 * turns to the next. Touches do nothing until isReady is set, either in init or when the opening
 * scroll ends. curPage outlives the dialog through the static lastPage.
 */
#include "game/play/CheckPointOption.h"

#include <cmath>

#include "engine/action/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "game/play/CheckPointItem.h"
#include "game/sound/KPAudio.h"
#include "game/tools/PageSprite.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MainLayers.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/ShownPicture.h"
#include "game/ui/SpringMenuItem.h"

int CheckPointOption::lastPage = 0;

namespace {

constexpr int kItemTagBase = 1000;

// Tiles run two to a row and three rows to a page, each page 528 further right. Tile 9 is on the
// second page, right column, middle row: x = 382 + 528 = 910, y = 670 - 266 = 404.
stage::Point tilePlace(int i) {
    const float x = (i % 2 == 0 ? 149.0f : 382.0f) + static_cast<float>(i / 6) * 528;
    const float y = 670.0f - static_cast<float>((i % 6) / 2) * 266;
    return {x, y};
}

}  // namespace

CheckPointOption* CheckPointOption::create() {
    auto* dialog = new CheckPointOption();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

CheckPointOption::~CheckPointOption() {
    lastPage = curPage;
    stage::TextureCache::getInstance()->removeUnusedTextures();
}

bool CheckPointOption::init() {
    if (!initDialog()) return false;
    KPAudio::sound.play("Common:popup");
    setKeypadEnabled(true);

    bgSprite = pictureOrEmpty("cpo_bg.png");
    bgSprite->setPosition(stage::Director::getInstance()->getVisibleRect().center());
    addChild(bgSprite, 0);
    SpringMenuItem* close = SpringMenuItem::createSpringMenuItem(pictureOrEmpty("cpo_close.png"),
                                                                 this, &CheckPointOption::hidden,
                                                                 false, kButtonInterval, false);
    close->setPosition(580, 892);
    stage::Menu* menu = stage::Menu::create({close});
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kTouchPriority);
    bgSprite->addChild(menu, 1);

    stage::Node* container = stage::Node::create();
    int unlockPage = 0;
    bool frontierFound = false;
    for (int i = 0; i < CheckPointItem::kLevels; ++i) {
        CheckPointItem* item = CheckPointItem::create(i);
        if (!item) continue;
        item->setPosition(tilePlace(i));
        container->addChild(item, 0, kItemTagBase + i);
        // Tiles are made in level order, so the first one not enabled is the next level to play;
        // later ones keep their masks. unlockPage stays 0 unless this tile plays its unlock effect
        // now.
        if (!frontierFound && !item->isEnabled) {
            frontierFound = true;
            unlockPage = item->enableNextLvl();
        }
    }
    scrollView = stage::ScrollView::create(stage::Size(kPageWidth, kPageHeight), container);
    scrollView->setPosition(60, 45);
    scrollView->setTouchEnabled(false);
    scrollView->setDirection(stage::ScrollViewDirection::Horizontal);
    scrollView->setContentSize(stage::Size(pageCount * kPageWidth, kPageHeight));
    scrollView->setContentOffset(stage::Point(0, 0));
    bgSprite->addChild(scrollView, 0);
    const float bgWidth = bgSprite->getContentSize().width;
    for (int p = 1; p <= pageCount; ++p) {
        PageSprite* dot = PageSprite::create(p, true);
        if (!dot) continue;
        const stage::Size s = dot->getContentSize();
        // The offset p - 2 puts the second of three dots in the middle of the card, so this
        // spacing depends on pageCount being 3.
        dot->setPosition(bgWidth * 0.5f + static_cast<float>(p - 2) * (s.width + 5),
                         78 + s.height * 0.5f);
        bgSprite->addChild(dot, p);
    }

    if (lastPage != 0 || unlockPage != 0) {
        // A newly unlocked tile pulls the view forward but not back: last page 1 with an unlock on
        // page 2 opens on 2, while last page 3 with the same unlock stays on 3.
        lastPage = std::max(lastPage, unlockPage);
        curPage = lastPage;
        isReady = true;
        scrollView->setContentOffset(stage::Point(-kPageWidth * (curPage - 1), 0));
        refreshSelectPage();
    } else {
        curPage = 1;
        isReady = false;
        // First opening in this run with no unlock effect to show: the pages sweep by to page 1,
        // and touches wait for scrolledWhenInit.
        adjustScrollView(0, true);
    }
    // Once the card stands still its own picture (2.4 MB) gives way to the
    // pixels of it the frame shows; the pages, dots and button on it stay
    // live.
    popIn({stage::CallFunc::create([this] { ShownPicture::shrinkOwnPicture(bgSprite); })});
    return true;
}

CheckPointItem* CheckPointOption::getItem(int level) const {
    stage::Node* container = scrollView ? scrollView->getContainer() : nullptr;
    return container ? dynamic_cast<CheckPointItem*>(container->getChildByTag(kItemTagBase + level))
                     : nullptr;
}

// Moves one page at most, however long the swipe. A negative dx, a finger going left, turns to the
// next page; 0 keeps the page and pulls a dragged container back to it. The container moves left
// as pages go up: page 3 rests at -528 * 2 = -1056.
void CheckPointOption::adjustScrollView(float dx, bool opening) {
    const int before = curPage;
    if (dx < 0 && curPage < pageCount)
        ++curPage;
    else if (dx > 0 && curPage > 1)
        --curPage;
    if (curPage != before) {
        refreshSelectPage();
        KPAudio::sound.play("Common:glide");
    }
    const stage::Point target(-kPageWidth * (curPage - 1), 0);
    if (opening) {
        scrollView->setContentOffset(scrollView->minContainerOffset());
        scrollView->setContentOffsetInDuration(target, kOpeningScroll);
        // The delay equals the scroll time, so touches and the page dots come alive as the scroll
        // ends.
        scheduleOnce([this](float) { scrolledWhenInit(); }, "CheckPointOption::ready",
                     kOpeningScroll);
        return;
    }
    if (scrollView->getContentOffset() == target) return;
    scrollView->setContentOffsetInDuration(target, kSnapSeconds);
}

void CheckPointOption::refreshSelectPage() {
    // The dots share the card with the menu and the scroll view, so they are picked out by type.
    for (stage::Node* child : bgSprite->getChildren())
        if (auto* dot = dynamic_cast<PageSprite*>(child))
            dot->switchSelecteStatus(dot->getPageNo() == curPage);
}

void CheckPointOption::scrolledWhenInit() {
    isReady = true;
    refreshSelectPage();
}

void CheckPointOption::oncpiClicked(int level) {
    auto* from = dynamic_cast<stage::Layer*>(getParent());
    stage::Layer* next = from ? MainLayers::make(MainLayers::Kind::LevelTip, level) : nullptr;
    LoadingLayer* curtain = next ? LoadingLayer::create() : nullptr;
    if (curtain)
        curtain->setCurrentAndNextLayer(from, next, true);
    else if (next)
        next->release();
    KPAudio::sound.play("Main:003");
}

void CheckPointOption::hidden(stage::Ref*) {
    if (!startClosing()) return;
    setKeypadEnabled(false);
    popOut();
    KPAudio::sound.play("Common:close");
}

bool CheckPointOption::touchBegan(stage::Touch* touch) {
    // Each path returns true, so the dialog claims the touch even outside the card. A touch begun
    // before isReady leaves isTouching false, and its later moves and end are ignored even if the
    // scroll finishes meanwhile.
    if (!isReady) return true;
    const stage::Point at = touch->getLocation();
    isTouching = bgSprite->getBoundingBox().containsPoint(convertToNodeSpace(at));
    if (!isTouching) return true;
    touchBeganX = at.x;
    offsetBeganX = scrollView->getContentOffset().x;
    selItem = nullptr;
    stage::Node* container = scrollView->getContainer();
    // Converting into the container's space takes the scroll offset into account, so the tile
    // boxes can be tested as they are.
    const stage::Point inContainer = container->convertToNodeSpace(at);
    for (stage::Node* child : container->getChildren()) {
        auto* item = dynamic_cast<CheckPointItem*>(child);
        if (item && item->isEnabled && item->getBoundingBox().containsPoint(inContainer)) {
            selItem = item;
            item->setSel(true);
            break;
        }
    }
    return true;
}

void CheckPointOption::touchMoved(stage::Touch* touch) {
    if (!isReady || touch->getDelta() == stage::Point(0, 0) || !isTouching) return;
    // Measured from where the touch began, not added up from deltas: from -528, a finger going
    // from 300 to 240 gives 240 - 300 - 528 = -588.
    scrollView->setContentOffset(
        stage::Point(touch->getLocation().x - touchBeganX + offsetBeganX, 0));
}

void CheckPointOption::touchEnded(stage::Touch* touch) {
    if (!isReady || !isTouching) return;
    isTouching = false;
    if (selItem) selItem->setSel(false);
    const float dx = touch->getLocation().x - touchBeganX;
    // A move of 100 or more turns the page, and under 10 counts as a tap on the tile. Anything
    // between, such as 40, just slides back to the current page.
    if (std::fabs(dx) >= kSwipe) {
        adjustScrollView(dx, false);
        return;
    }
    adjustScrollView(0, false);
    if (selItem && std::fabs(dx) < kTapSlop) {
        const int level = selItem->itemIdx;
        selItem = nullptr;
        oncpiClicked(level);
    }
}
