/*
 * Builds a shelf of tool icons for a mode, spreads them over pages as wide as the strip and glides
 * between those pages. setupWithMode throws away the old content and calls the build steps in
 * order, since the dots and the opening glide need the page count that buildPages sets. curPage
 * drives everything afterwards: the scroll target, the lit dot and which icons keep their
 * textures. Textures are taken back before a glide and let go by a timer after it. The whole strip
 * can also slide below the screen edge, with one button switching between down and up.
 */
#include "game/tools/ToolsScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Touch.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/tools/PageSprite.h"
#include "game/tools/ToolDetailsView.h"
#include "game/tools/ToolIconSprite.h"
#include "game/tools/ToolTouch.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/SpringMenuItem.h"

namespace {

// One page of the shelf: the modes that offer it and its icons in creation order.
struct PageGroup {
    unsigned modes;  // bit m set: offered in mode m
    ToolsType icons[3];
    int count;
};

constexpr unsigned bit(int m) {
    return 1u << m;
}

// The order here is the order of the pages. Mode 1 gets all ten, mode 2 five, mode 3 eight and
// mode 4 nine; pages left out leave no gap, because buildPages numbers only those offered.
const PageGroup kPages[] = {
    {bit(1), {ToolsTypeSkin}, 1},
    {bit(1) | bit(2) | bit(3) | bit(4), {ToolsTypeScissors, ToolsTypeGrowth}, 2},
    {bit(1) | bit(2) | bit(3) | bit(4), {ToolsTypeClamp1, ToolsTypeClamp2, ToolsTypeClamp3}, 3},
    {bit(1) | bit(3) | bit(4), {ToolsTypeClamp4, ToolsTypeClamp5, ToolsTypeComb1}, 3},
    {bit(1) | bit(4), {ToolsTypeComb2, ToolsTypeComb3, ToolsTypeComb4}, 3},
    {bit(1) | bit(2) | bit(3) | bit(4), {ToolsTypeBangs, ToolsTypePen, ToolsTypeSpray}, 3},
    {bit(1) | bit(3) | bit(4), {ToolsTypeEyebrow, ToolsTypeEyeshadow, ToolsTypeEyelash}, 3},
    {bit(1) | bit(3) | bit(4), {ToolsTypePupil, ToolsTypeRouge, ToolsTypeLipgloss}, 3},
    {bit(1) | bit(2) | bit(3) | bit(4), {ToolsTypeHat, ToolsTypeHeaddress, ToolsTypeEarring}, 3},
    {bit(1) | bit(2) | bit(3) | bit(4), {ToolsTypeClothes, ToolsTypeNecklace, ToolsTypeCamera}, 3},
};

// An icon's place on its page: base point + (widths x icon width + dx, dy).
struct IconPlace {
    float widths, dx, dy;
};

// Indexed directly by the type, so row 0 is padding and the rows must follow ToolsType up to 27.
// The scissors' row {-0.5, -40, 0} puts an icon 100 wide at -0.5 x 100 - 40 = 90 units left of the
// page's centre.
IconPlace placeOf(ToolsType type) {
    static const IconPlace kPlaces[28] = {
        {0, 0, 0},                                       // (no type 0)
        {0, 0, 0},      {-0.5f, -40, 0}, {1, 20, 20},    // 1 skin, 2 scissors, 3 bottle
        {-1, 10, 0},    {0, -20, 10},    {1, -30, 0},    // 4 - 6
        {-1, 20, 0},    {0, 0, 5},       {1, 0, 10},     // 7 - 9
        {-1, -20, 10},  {0, 0, 15},      {1, -4, 10},    // 10 - 12
        {0, -10, -10},  {1, 40, 20},     {-1, -90, 0},   // 13 pen, 14 spray, 15 bangs
        {-1, -70, -20}, {0, 0, -20},     {1, 70, -20},   // 16 - 18
        {-1, 0, -10},   {0, 30, 0},      {1, 100, -10},  // 19 - 21
        {-1, -20, -8},  {0, -10, 0},     {1, 40, -10},   // 22 - 24
        {-1, -70, -5},  {0, 0, -15},     {1, 40, 0},     // 25 - 27
    };
    return kPlaces[type];
}

}  // namespace

ToolsScrollView* ToolsScrollView::create() {
    return stage::createAutoreleased<ToolsScrollView>();
}

ToolsScrollView::~ToolsScrollView() {
    stage::ArmatureDataManager::getInstance()->removeArmatureFileInfo("scissor.ExportJson");
}

bool ToolsScrollView::init() {
    if (!Layer::init()) return false;
    // No mode yet, so that the first real mode passed to setupWithMode differs and builds the
    // shelf.
    mode = ToolsScrollModeNone;
    menu = nullptr;
    model = nullptr;
    detailView = nullptr;
    applyCount = selectCount = 0;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    background = pictureOrEmpty("tsv_bg.png");
    background->setPosition(upPosition());
    addChild(background, 0);
    return true;
}

// The strip's centre when it stands on the bottom of the visible area: a strip 200 high has it 100
// above that edge. downPosition is one full height lower, which leaves the strip just out of
// sight.
stage::Point ToolsScrollView::upPosition() const {
    const stage::Director* d = stage::Director::getInstance();
    const float h = background ? background->getContentSize().height : 0;
    return {d->getVisibleSize().width * 0.5f + d->getVisibleOrigin().x,
            d->getVisibleOrigin().y + h * 0.5f};
}

stage::Point ToolsScrollView::downPosition() const {
    const float h = background ? background->getContentSize().height : 0;
    return upPosition() - stage::Point{0, h};
}

void ToolsScrollView::setRef(MainMenu* mainMenu, ModelSprite* princess) {
    menu = mainMenu;
    model = princess;
}

// Asking for the current mode again changes nothing, so the page and choice survive. The range is
// checked before the mode is stored, because buildPages uses it as a shift count.
void ToolsScrollView::setupWithMode(ToolsScrollMode newMode) {
    if (newMode == ToolsScrollModeNone || newMode == mode) return;
    if (newMode < ToolsScrollModeFree || newMode > ToolsScrollModeLate) {
        stage::log("ToolsScrollView: there is no shelf mode %d", static_cast<int>(newMode));
        return;
    }
    mode = newMode;
    // Whatever was chosen on the old shelf goes with it.
    removeToolDetail();
    curIcon = nullptr;
    // This takes the scroll view, dots and button off the strip, so the pointers to them are
    // cleared right after and nothing reaches for the old ones.
    background->removeAllChildren();
    scrollView = nullptr;
    container = nullptr;
    goButton = nullptr;
    buildPages();
    buildDots();
    // A zero dx turns no page; the call only starts the opening glide to page 1.
    adjustScrollView(0, true);
    curIcon = nullptr;
    NoDraging();
    cameraReady = true;
    penMode = false;
    buildGoButton();
}

// Fills one wide layer with the icons of all the pages offered and wraps it in the scroll view.
// Each icon learns its home position and its page number here; setSelStatus and holdPages depend
// on them.
void ToolsScrollView::buildPages() {
    const stage::Size strip = background->getContentSize();
    const float visibleHeight = stage::Director::getInstance()->getVisibleSize().height;
    container = stage::Layer::create();
    container->setPosition(0, 0);
    // Counting starts at 1 and the first page offered does not raise it, so pageCount is also the
    // number of the page being filled.
    pageCount = 1;
    bool first = true;
    for (const PageGroup& page : kPages) {
        if (!(page.modes & bit(mode))) continue;
        if (!first) ++pageCount;
        first = false;
        // The middle of the page: with a strip 960 wide, page 2 is centred at 960 x 1.5 = 1440.
        const stage::Point base{strip.width * (pageCount - 0.5f), strip.height * 0.5f};
        for (int i = 0; i < page.count; ++i) {
            ToolIconSprite* icon = ToolIconSprite::create(page.icons[i]);
            if (!icon) {
                stage::log("ToolsScrollView: no icon for tool %d", static_cast<int>(page.icons[i]));
                // A missing icon leaves its place empty; the others keep theirs.
                continue;
            }
            const IconPlace place = placeOf(page.icons[i]);
            const float w = icon->getBoundingBox().size.width;
            const stage::Point at = base + stage::Point{place.widths * w + place.dx, place.dy};
            icon->setPosition(at);
            icon->setHomePos(at);
            icon->setShelfPage(pageCount);
            container->addChild(icon);
        }
    }
    scrollView = stage::ScrollView::create({strip.width, visibleHeight}, container);
    scrollView->setPosition(0, 0);
    scrollView->setContentSize({pageCount * strip.width, visibleHeight});
    scrollView->setDirection(stage::ScrollViewDirection::Horizontal);
    // The shelf pages by itself; the view only shows the content.
    scrollView->setTouchEnabled(false);
    scrollView->setContentOffset({0, 0});
    background->addChild(scrollView, 0);
    curPage = 1;
}

void ToolsScrollView::holdPages(int first, int last) {
    for (ToolIconSprite* icon : icons())
        icon->holdPictures(icon->getShelfPage() >= first && icon->getShelfPage() <= last);
}

// Holds the pages that the strip shows at this offset, widened by `reach` on both sides, and all
// those between them and curPage. With w = 1000, an offset of -1500 and no reach, first is
// floor(1.5) + 1 = 2 and last is ceil(2.5) = 3.
void ToolsScrollView::holdPagesAround(float offsetX, float reach) {
    const float w = background->getContentSize().width;
    if (w <= 0) return;
    // Page p covers the content's [(p - 1) w, p w]; the strip shows
    // [-offsetX, -offsetX + w].
    const int first = static_cast<int>(std::floor((-offsetX - reach) / w)) + 1;
    const int last = static_cast<int>(std::ceil((-offsetX + w + reach) / w));
    holdPages(std::min(first, curPage), std::max(last, curPage));
}

// Centres the row of dots. The integer division puts the middle dot of an odd count at the centre:
// of five, dot 3 has factor 3 - 1 - 2 = 0. An even count needs the extra half step: four dots
// stand at -1.5, -0.5, 0.5 and 1.5 steps.
void ToolsScrollView::buildDots() {
    const float w = background->getContentSize().width;
    for (int i = 1; i <= pageCount; ++i) {
        PageSprite* dot = PageSprite::create(i, false);
        if (!dot) continue;
        const stage::Size size = dot->getBoundingBox().size;
        const float step = size.width + 5;
        const float x0 = w * 0.5f + (pageCount % 2 == 0 ? step * 0.5f : 0);
        dot->setPosition(x0 + (i - 1 - pageCount / 2) * step, size.height * 0.5f + 1);
        background->addChild(dot, i);
    }
}

// The button is a child of the strip and moves with it. It sits at the height of the strip's top
// edge, so it can still be reached when the strip is down, and z -1 puts it behind the scroll
// view.
void ToolsScrollView::buildGoButton() {
    goButton = SpringMenuItem::createSpringMenuItem(pictureOrEmpty("tsv_goDown.png"), this,
                                                    &ToolsScrollView::bgGoDown, false,
                                                    SpringMenuItem::kButtonInterval, true);
    if (!goButton) return;
    const float h = background->getContentSize().height;
    goButton->setPosition(goButton->getBoundingBox().size.width +
                              stage::Director::getInstance()->getVisibleOrigin().x,
                          h);
    stage::Menu* goMenu = stage::Menu::create({goButton});
    goMenu->setPosition(0, 0);
    background->addChild(goMenu, -1);
}

// Empty before the first setupWithMode, when there is no container.
std::vector<ToolIconSprite*> ToolsScrollView::icons() const {
    std::vector<ToolIconSprite*> out;
    if (!container) return out;
    for (stage::Node* child : container->getChildren())
        if (auto* icon = dynamic_cast<ToolIconSprite*>(child)) out.push_back(icon);
    return out;
}

void ToolsScrollView::lowerAllIcons() {
    for (ToolIconSprite* icon : icons()) icon->setSelStatus(false);
}

// A negative dx turns to the next page and a positive one to the page before. At either end, or
// with 0, curPage stays and the strip glides back into place. Only a real page change lowers the
// icons and closes the detail panel.
void ToolsScrollView::adjustScrollView(float dx, bool immediate) {
    if (!scrollView) return;
    if (dx < 0 && curPage < pageCount) {
        ++curPage;
        refreshSelectPage();
    } else if (dx > 0 && curPage > 1) {
        --curPage;
        refreshSelectPage();
    }
    // The content moves left as the page number grows: page 3 of a strip 960 wide lies at -1920.
    const stage::Point target{-background->getContentSize().width * (curPage - 1), 0};
    if (immediate) {
        // The opening glide passes every page.
        unschedule("ToolsScrollView::letGo");
        holdPages(1, pageCount);
        // The smallest offset shows the last page, so the opening runs from there back to the
        // target.
        scrollView->setContentOffset(scrollView->minContainerOffset());
        scrollView->setContentOffsetInDuration(target, kIntroSeconds);
        scheduleOnce([this](float) { scrolledWhenInit(); }, "ToolsScrollView::intro",
                     kIntroSeconds);
        return;
    }
    const stage::Point now = scrollView->getContentOffset();
    // The glide passes from the pages showing now to the chosen one.
    holdPagesAround(now.x, 0);
    if (now.x != target.x || now.y != target.y)
        scrollView->setContentOffsetInDuration(target, kPageSeconds);
    scheduleOnce([this](float) { letGoOfHiddenPages(); }, "ToolsScrollView::letGo", kLetGoSeconds);
}

// Ends the opening glide: the dots are matched to the page, touches are accepted from now on, and
// the pictures of the other pages are due to be let go.
void ToolsScrollView::scrolledWhenInit() {
    refreshSelectPage();
    setTouchEnabled(true);
    scheduleOnce([this](float) { letGoOfHiddenPages(); }, "ToolsScrollView::letGo", kLetGoSeconds);
}

// Reads curPage, so callers change it first. Icons are lowered and the panel closed because a tool
// chosen on one page does not stay chosen on another.
void ToolsScrollView::refreshSelectPage() {
    for (stage::Node* child : background->getChildren())
        if (auto* dot = dynamic_cast<PageSprite*>(child))
            dot->switchSelecteStatus(dot->getPageNo() == curPage);
    lowerAllIcons();
    removeToolDetail();
}

// Stopping the running slide lets a quick second press turn the strip round from wherever it is.
// The button gets the picture and handler of the opposite move, so each press undoes the last. The
// icons are shown or hidden at once, without waiting for the slide.
void ToolsScrollView::slideStrip(const stage::Point& to, const char* picture,
                                 void (ToolsScrollView::*handler)(stage::Ref*), bool showContent) {
    background->stopAllActions();
    background->runAction(stage::MoveTo::create(kSlideSeconds, to));
    if (goButton) {
        goButton->setNormalImage(pictureOrEmpty(picture));
        goButton->setCallback(stage::MenuItem::bind(this, handler));
    }
    if (scrollView) scrollView->setVisible(showContent);
}

void ToolsScrollView::bgGoDown(stage::Ref*) {
    slideStrip(downPosition(), "tsv_goUp.png", &ToolsScrollView::bgGoUp, false);
}

void ToolsScrollView::bgGoUp(stage::Ref*) {
    slideStrip(upPosition(), "tsv_goDown.png", &ToolsScrollView::bgGoDown, true);
}

// Slides the strip like a press of the button would, but hides the button and the open detail
// panel as well, so the player cannot bring the shelf back meanwhile.
void ToolsScrollView::setUIShow(bool show) {
    if (show)
        bgGoUp();
    else
        bgGoDown();
    if (detailView) detailView->setCurVisible(show);
    if (goButton) goButton->setVisible(show);
}
