/*
 * Shows a tool's variants, colours or item pictures, in a vertical table on a panel that slides in
 * from the right edge of the screen. The tool type is mapped to a catalogue number, which selects
 * the entry count, the colour list and the picture names. Except for skin, the table starts locked
 * at one end; showTDV slides the panel in and scrolls the table to the other end, and touches are
 * turned on when that scroll is over. removeTDV slides the panel out, after which the view
 * detaches itself.
 */
#include "game/tools/ToolDetailsView.h"

#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/io/FileUtils.h"
#include "engine/io/LoadFailures.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/sound/KPAudio.h"
#include "game/tools/ToolDetailDrag.h"
#include "game/tools/ToolVariantCounts.h"
#include "game/ui/PictureOrEmpty.h"

namespace {

constexpr const char* kColourFile = "ColorsValues.plist";
constexpr stage::Size kTableSize{96, 586};
constexpr float kSkinCellHeight = 195.33333f;

// A colour channel written as a decimal number 0 to 255.
bool parseChannel(const std::string& text, uint8_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // If end has not moved, there were no digits; without this test an empty text would count as
    // 0.
    if (end == text.c_str() || v < 0 || v > 255) return false;
    out = static_cast<uint8_t>(v);
    return true;
}

}  // namespace

// Gives 0 for a tool without a detail list. The subtraction relies on the numeric values of
// ToolsType, so reordering that enum would lead tools to other pictures and colour lists.
int ToolDetailsView::catalogueIndexOf(ToolsType type) {
    if (type == ToolsTypeSkin) return 1;
    if (type >= ToolsTypePen && type <= ToolsTypeNecklace) return type - 11;
    return 0;
}

// Prefers a picture made for the princess's skin and falls back to the common one. Catalogue 5,
// item 3 and skin 2 try "tdv_icon_5_3_2.png", then "tdv_icon_5_3.png"; a skin of 0 or less goes
// straight to the second.
std::string ToolDetailsView::itemPictureOf(ToolsType type, int idx, int princessSkin) {
    const int catalogue = catalogueIndexOf(type);
    if (princessSkin > 0) {
        std::string twin = stage::format("tdv_icon_%d_%d_%d.png", catalogue, idx, princessSkin);
        if (stage::FileUtils::getInstance()->isFileExist(twin)) return twin;
    }
    return stage::format("tdv_icon_%d_%d.png", catalogue, idx);
}

ToolDetailsView* ToolDetailsView::createWithToolsType(ToolsType type, int princessSkin) {
    auto* view = new ToolDetailsView();
    if (!view->initWithToolsType(type, princessSkin)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ToolDetailsView::~ToolDetailsView() {
    // Gives back the reference taken in loadColourTable.
    if (colourTable) colourTable->release();
    if (dragSprite) dragSprite->release();
    if (colourTip) colourTip->release();
    stage::TextureCache::getInstance()->removeUnusedTextures();
}

bool ToolDetailsView::initWithToolsType(ToolsType type, int princessSkin) {
    const int catalogue = catalogueIndexOf(type);
    if (catalogue == 0) {
        stage::log("ToolDetailsView: tool %d has no detail list", static_cast<int>(type));
        return false;
    }
    if (!Layer::init()) return false;
    toolType = type;
    skin = princessSkin;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);

    background = pictureOrEmpty("tdv_bg.png");
    // The background must exist by now, because the hidden position is worked out from its width.
    background->setPosition(hiddenPosition());
    addChild(background, 0);

    tableView = stage::TableView::create(this, kTableSize);
    if (!tableView) return false;
    tableView->setDirection(stage::ScrollViewDirection::Vertical);
    tableView->setVerticalFillOrder(stage::TableViewFillOrder::TopDown);
    tableView->setPosition(32, 30);
    tableView->setDelegate(this);
    background->addChild(tableView, 1);

    const stage::Size bg = background->getContentSize();
    stage::Sprite* frame = pictureOrEmpty("tdv_bg_frame.png");
    frame->setAnchorPoint({1, 0.5f});
    frame->setPosition(bg.width, bg.height * 0.5f);
    background->addChild(frame, 6);

    // The count, the mode and the colours have to be ready before reloadData, which asks this view
    // for its cells.
    cellCount = ToolVariantCounts::count(catalogue);
    colourMode = type == ToolsTypeSkin || isPenOrSpray();
    itemMode = !colourMode;
    if (colourMode) loadColourTable(catalogue);

    if (type == ToolsTypeSkin) {
        // Set before the reload, so that the table is laid out with the taller skin cells.
        cellSize.height = kSkinCellHeight;
        tableView->reloadData();
        setTouchEnabled(true);
    } else {
        tableView->reloadData();
        setTouchesOn(false);
        // Parks the table at the far end for the intro scroll; done after the reload, because the
        // offset depends on the content's size.
        tableView->setContentOffset(tableView->maxContainerOffset());
    }
    return true;
}

void ToolDetailsView::loadColourTable(int catalogue) {
    const std::string key = "colVal-" + std::to_string(catalogue);
    stage::Dictionary* all =
        stage::FileUtils::getInstance()->createDictionaryWithContentsOfFile(kColourFile);
    // The list belongs to the file's dictionary, which is not kept, so it is retained below. If it
    // is missing, the panel still opens and getColor3B gives the fallback colour.
    colourTable = all ? all->get<stage::Dictionary>(key) : nullptr;
    if (colourTable)
        colourTable->retain();
    else
        stage::LoadFailures::log(
            "ToolDetailsView: %s has no colour list %s; its entries show the default "
            "colour",
            kColourFile, key.c_str());
}

// Centre of the panel when its right side touches the right edge of the visible area. With a
// visible width of 640, origin 0 and a panel 200 wide, x is 640 - 100 = 540; hiddenPosition adds
// the full width, 740, which puts the left side just at the edge.
stage::Point ToolDetailsView::shownPosition() const {
    const stage::Director* d = stage::Director::getInstance();
    const stage::Size visible = d->getVisibleSize();
    const stage::Point origin = d->getVisibleOrigin();
    const float half = background ? background->getContentSize().width * 0.5f : 0;
    return {visible.width + origin.x - half, visible.height * 0.5f + origin.y};
}

stage::Point ToolDetailsView::hiddenPosition() const {
    const float half = background ? background->getContentSize().width * 0.5f : 0;
    return shownPosition() + stage::Point{half * 2, 0};
}

void ToolDetailsView::setTouchesOn(bool on) {
    setTouchEnabled(on);
    tableView->setTouchEnabled(on);
}

void ToolDetailsView::showTDV(float delay) {
    // Set at once, not after the delay, so a setCurVisible(true) in the meantime does nothing.
    shown = true;
    background->stopAllActions();
    background->runAction(stage::Sequence::create(
        stage::DelayTime::create(delay),
        stage::CallFunc::create(this, &ToolDetailsView::tableViewInitAnimal),
        stage::MoveTo::create(kSlideSeconds, shownPosition())));
    KPAudio::sound.play("Common:choose_03");
}

void ToolDetailsView::tableViewInitAnimal() {
    tableView->setContentOffsetInDuration(tableView->minContainerOffset(), kIntroSeconds);
    // Runs as long as the scroll does, so a finger cannot move the table before the intro is over.
    scheduleOnce([this](float) { enableTableViewAfterInitAnimal(); },
                 "ToolDetailsView::enableTable", kIntroSeconds);
}

void ToolDetailsView::enableTableViewAfterInitAnimal() {
    setTouchesOn(true);
}

void ToolDetailsView::setCurVisible(bool visible) {
    // A repeated request neither restarts the slide nor plays the sound again.
    if (visible == shown) return;
    background->stopAllActions();
    background->runAction(
        stage::MoveTo::create(kSlideSeconds, visible ? shownPosition() : hiddenPosition()));
    if (visible) KPAudio::sound.play("Common:choose_03");
    shown = visible;
}

// Returns at once with the time the caller should allow for the removal; the view detaches itself
// at the end of the slide.
float ToolDetailsView::removeTDV() {
    background->stopAllActions();
    background->runAction(
        stage::Sequence::create(stage::MoveTo::create(kSlideSeconds, hiddenPosition()),
                                stage::CallFunc::create(this, &ToolDetailsView::removeSelf)));
    return kRemoveDelay;
}

void ToolDetailsView::removeSelf() {
    // The call comes from an action of our own child: outlive this frame.
    retain();
    removeFromParent();
    // Balances the retain above, but only when the autorelease pool is next emptied, after the
    // running action has returned.
    autorelease();
}

// Reads entry idx as "r|g|b", so "255|128|0" gives orange. Entry 0 of a pen or spray is white
// without a lookup. Any failure leaves its reason in why and ends in the fallback colour, so a
// half-filled colour is never returned.
stage::Color3B ToolDetailsView::getColor3B(int idx) {
    if (isPenOrSpray() && idx == 0) return stage::Color3B::white();
    std::string why;
    std::vector<std::string> parts;
    stage::Color3B colour;
    if (!colourTable) {
        why = "there is no colour list";
    } else {
        const std::string text = colourTable->valueForKey(std::to_string(idx));
        if (text.empty()) why = "the colour list has no entry";
        KPAudioControllerT<SoundTemplate>::split(text, "|", parts);
        // The size is tested first, because the parts are then read by index; a reason already
        // found is kept.
        if (why.empty() && (parts.size() < 3 || !parseChannel(parts[0], colour.r) ||
                            !parseChannel(parts[1], colour.g) || !parseChannel(parts[2], colour.b)))
            why = "\"" + text + "\" is not three numbers 0 to 255 joined by \"|\"";
    }
    if (why.empty()) return colour;
    // insert reports true only for a new index, so a bad entry is logged once per view however
    // often its cell is drawn.
    if (reportedColours.insert(idx).second)
        stage::log("ToolDetailsView: colour %d of tool %d: %s; showing the default colour", idx,
                   static_cast<int>(toolType), why.c_str());
    return kFallbackColour;
}
