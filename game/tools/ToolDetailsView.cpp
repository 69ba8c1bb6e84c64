#include "game/tools/ToolDetailsView.h"

#include <cmath>
#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/core/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/io/LoadFailures.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/model/ColorSprite.h"
#include "game/sound/KPAudio.h"
#include "game/tools/ToolDetailDrag.h"
#include "game/tools/ToolTouch.h"
#include "game/tools/ToolVariantCounts.h"
#include "game/ui/PictureOrEmpty.h"

namespace {

constexpr const char* kColourFile = "ColorsValues.plist";
constexpr stage::Size kTableSize{96, 586};
constexpr float kSkinCellHeight = 195.33333f;
constexpr int kFrameTag = 66;
constexpr int kSwatchTag = 1;
constexpr int kItemTag = 99;
constexpr int kDragZ = 88;

// What follows the finger when an item of a list is pulled out.
struct DragPicture {
    const char* format;  // null: the entry's own picture
    float scale;
    stage::Point anchor;
    bool firstDraggable;  // entry 0 ("none" in most lists) can be dragged
};

const DragPicture* dragPictureOf(ToolsType type) {
    static const DragPicture kPictures[] = {
        {nullptr, 1.5f, {0.5f, 0}, false},                  // 15 bangs
        {"mosp_eb_%i.png", 1, {0.5f, 0.5f}, false},         // 16 eyebrow
        {"mosp_es_%i.png", 1, {0.5f, 0.5f}, false},         // 17 eye shadow
        {"mosp_el_%i.png", 1, {0.5f, 0.5f}, false},         // 18 eyelash
        {"mosp_pupil_%i.png", 1, {0.5f, 0.5f}, false},      // 19 pupil
        {"mosp_rouge_%i.png", 1, {0.5f, 0.5f}, false},      // 20 rouge
        {"mosp_lg_%i.png", 1, {0.5f, 0.5f}, false},         // 21 lip gloss
        {"mosp_hat_%i.png", 1, {0.5f, 0.5f}, false},        // 22 hat
        {"mosp_hd_%i.png", 1, {0.5f, 0.5f}, true},          // 23 headdress
        {"mosp_er_%i.png", 1, {0.5f, 0.5f}, false},         // 24 earring
        {"mosp_colthes_%i.png", 0.5f, {0.5f, 0.5f}, true},  // 25 dress
        {"mosp_nl_%i.png", 1, {0.5f, 0.5f}, false},         // 26 necklace
    };
    if (type < ToolsTypeBangs || type > ToolsTypeNecklace) return nullptr;
    return &kPictures[type - ToolsTypeBangs];
}

std::string numbered(const char* format, int a) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

std::string numbered(const char* format, int a, int b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

void setChildrenOpacity(stage::Node* node, uint8_t opacity) {
    for (stage::Node* child : node->getChildren()) child->setOpacity(opacity);
}

// A colour channel written as a decimal number 0 to 255.
bool parseChannel(const std::string& text, uint8_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || v < 0 || v > 255) return false;
    out = static_cast<uint8_t>(v);
    return true;
}

}  // namespace

int ToolDetailsView::catalogueIndexOf(ToolsType type) {
    if (type == ToolsTypeSkin) return 1;
    if (type >= ToolsTypePen && type <= ToolsTypeNecklace) return type - 11;
    return 0;
}

std::string ToolDetailsView::itemPictureOf(ToolsType type, int idx, int princessSkin) {
    const int catalogue = catalogueIndexOf(type);
    if (princessSkin > 0) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "tdv_icon_%d_%d_%d.png", catalogue, idx, princessSkin);
        if (stage::FileUtils::getInstance()->isFileExist(buf)) return buf;
    }
    return numbered("tdv_icon_%d_%d.png", catalogue, idx);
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

    cellCount = ToolVariantCounts::count(catalogue);
    colourMode = type == ToolsTypeSkin || isPenOrSpray();
    itemMode = !colourMode;
    if (colourMode) {
        const std::string key = "colVal-" + std::to_string(catalogue);
        stage::Dictionary* all =
            stage::FileUtils::getInstance()->createDictionaryWithContentsOfFile(kColourFile);
        colourTable = all ? all->get<stage::Dictionary>(key) : nullptr;
        if (colourTable)
            colourTable->retain();
        else
            stage::LoadFailures::log(
                "ToolDetailsView: %s has no colour list %s; its entries show the default "
                "colour",
                kColourFile, key.c_str());
    }

    if (type == ToolsTypeSkin) {
        cellSize.height = kSkinCellHeight;
        tableView->reloadData();
        setTouchEnabled(true);
    } else {
        tableView->reloadData();
        setTouchesOn(false);
        tableView->setContentOffset(tableView->maxContainerOffset());
    }
    return true;
}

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
    scheduleOnce([this](float) { enableTableViewAfterInitAnimal(); },
                 "ToolDetailsView::enableTable", kIntroSeconds);
}

void ToolDetailsView::enableTableViewAfterInitAnimal() {
    setTouchesOn(true);
}

void ToolDetailsView::setCurVisible(bool visible) {
    if (visible == shown) return;
    background->stopAllActions();
    background->runAction(
        stage::MoveTo::create(kSlideSeconds, visible ? shownPosition() : hiddenPosition()));
    if (visible) KPAudio::sound.play("Common:choose_03");
    shown = visible;
}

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
    autorelease();
}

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
        if (why.empty() && (parts.size() < 3 || !parseChannel(parts[0], colour.r) ||
                            !parseChannel(parts[1], colour.g) || !parseChannel(parts[2], colour.b)))
            why = "\"" + text + "\" is not three numbers 0 to 255 joined by \"|\"";
    }
    if (why.empty()) return colour;
    if (reportedColours.insert(idx).second)
        stage::log("ToolDetailsView: colour %d of tool %d: %s; showing the default colour", idx,
                   static_cast<int>(toolType), why.c_str());
    return kFallbackColour;
}

unsigned ToolDetailsView::numberOfCellsInTableView(stage::TableView*) {
    return cellCount > 0 ? static_cast<unsigned>(cellCount) : 0;
}

stage::TableViewCell* ToolDetailsView::tableCellAtIndex(stage::TableView* table, unsigned idx) {
    stage::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = stage::TableViewCell::create();
    if (colourMode)
        buildColourCell(cell, static_cast<int>(idx));
    else
        buildItemCell(cell, static_cast<int>(idx));
    return cell;
}

void ToolDetailsView::buildColourCell(stage::TableViewCell* cell, int idx) {
    const stage::Point centre{cellSize.width * 0.5f, cellSize.height * 0.5f};
    if (isPenOrSpray() && idx == 0) {
        stage::Sprite* eraser = pictureOrEmpty("tdv_clear.png");
        eraser->setPosition(centre);
        cell->addChild(eraser, 0, kFrameTag);
    } else {
        stage::Sprite* frame = pictureOrEmpty("tdv_color_frame.png");
        frame->setPosition(centre);
        cell->addChild(frame, 0, kFrameTag);
        const stage::Color3B colour = getColor3B(idx);
        stage::Sprite* swatch = nullptr;
        if (!isPenOrSpray()) {
            ColorSprite* tinted = ColorSprite::create("tdv_color_icon.png");
            if (tinted) tinted->showDesignatingColor(colour);
            swatch = tinted;
        } else if (colour == stage::Color3B{1, 1, 1}) {
            swatch = pictureOrEmpty("tdv_mColor1_icon.png");
        } else if (colour == stage::Color3B{2, 2, 2}) {
            swatch = pictureOrEmpty("tdv_mColor2_icon.png");
        } else {
            swatch = pictureOrEmpty(numbered("tdv_color_icon_%d.png", idx));
        }
        if (!swatch) swatch = stage::Sprite::create();
        swatch->setPosition(frame->getPosition());
        cell->addChild(swatch, -1, kSwatchTag);
    }
    // Cells are recycled while the list scrolls: the ring goes back onto the
    // entry it marks whichever cell now shows that entry.
    if (colourTip && colourTipIdx == idx && colourTip->getParent() != cell) {
        colourTip->removeFromParent();
        cell->addChild(colourTip, -2);
    }
}

void ToolDetailsView::buildItemCell(stage::TableViewCell* cell, int idx) {
    const stage::Point centre{cellSize.width * 0.5f, cellSize.height * 0.5f};
    stage::Sprite* frame = pictureOrEmpty("tdv_cellFrame.png");
    frame->setPosition(centre);
    cell->addChild(frame, 0, kFrameTag);
    stage::Sprite* item = pictureOrEmpty(itemPictureOf(toolType, idx, skin));
    item->setPosition(frame->getPosition());
    cell->addChild(item, 1, kItemTag);
}

void ToolDetailsView::tableCellHighlight(stage::TableView*, stage::TableViewCell* cell) {
    stage::TextureCache::getInstance()->removeUnusedTextures();
    setChildrenOpacity(cell, 180);
    if (itemMode) prepareDrag(cell);
}

void ToolDetailsView::tableCellUnhighlight(stage::TableView*, stage::TableViewCell* cell) {
    setChildrenOpacity(cell, 255);
}

void ToolDetailsView::prepareDrag(stage::TableViewCell* cell) {
    const int idx = static_cast<int>(cell->getIdx());
    const DragPicture* picture = dragPictureOf(toolType);
    if (!picture || idx < 0 || idx >= cellCount) return;
    if (idx == 0 && !picture->firstDraggable) return;
    stage::Texture2D* texture = nullptr;
    if (!picture->format) {
        if (auto* item = dynamic_cast<stage::Sprite*>(cell->getChildByTag(kItemTag)))
            texture = item->getTexture();
    } else {
        texture = stage::TextureCache::getInstance()->addImage(numbered(picture->format, idx));
    }
    dropDragSprite();
    dragSprite = ToolDetailDrag::create(texture, toolType, idx);
    if (!dragSprite) return;
    dragSprite->setScale(picture->scale);
    dragSprite->setAnchorPoint(picture->anchor);
    dragSprite->retain();
    touchedCell = cell;
}

void ToolDetailsView::dropDragSprite() {
    if (dragSprite) dragSprite->release();
    dragSprite = nullptr;
    touchedCell = nullptr;
}

void ToolDetailsView::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    stage::RefPtr<ToolDetailsView> keep(this);  // the listener may close the panel
    const int idx = static_cast<int>(cell->getIdx());
    if (idx < 0 || idx >= cellCount) {
        stage::log("ToolDetailsView: entry %d is outside the list of %d", idx, cellCount);
        return;
    }
    if (!colourMode) {
        if (delegate) delegate->callBackForTDVClicked(toolType, idx, stage::Color3B::white());
        return;
    }
    if (delegate) delegate->callBackForTDVClicked(toolType, idx, getColor3B(idx));
    if (isPenOrSpray()) moveColourTip(cell, idx);
}

void ToolDetailsView::moveColourTip(stage::TableViewCell* cell, int idx) {
    if (colourTip) {
        colourTip->removeFromParent();
        colourTip->release();
    }
    colourTip = pictureOrEmpty("tdv_color_seledTip.png");
    colourTip->setPosition(cellSize.width * 0.5f, cellSize.height * 0.5f);
    colourTip->retain();
    colourTipIdx = idx;
    cell->addChild(colourTip, -2);
}

bool ToolDetailsView::touchBegan(stage::Touch* touch) {
    const stage::Point at = convertToNodeSpace(touch->getLocation());
    if (!background->getBoundingBox().containsPoint(at)) return false;
    if (dragSprite) touchStart = touch->getLocation();
    return true;
}

void ToolDetailsView::touchMoved(stage::Touch* touch) {
    const stage::Point delta = touch->getDelta();
    if ((delta.x == 0 && delta.y == 0) || !dragSprite) return;
    const stage::Point at = touch->getLocation();
    if (dragSprite->getParent()) {
        dragMove(at);
        return;
    }
    const stage::Point d = at - touchStart;
    if (touchDistanceInInches(d) <= kToolFlickInches) return;
    if (d.x < 0 && std::fabs(d.y) < std::fabs(d.x))
        startDrag(at);
    else
        dropDragSprite();  // the table scrolls instead
}

void ToolDetailsView::startDrag(const stage::Point& at) {
    if (touchedCell) setChildrenOpacity(touchedCell, 255);
    tableView->setTouchEnabled(false);
    dragSprite->setPosition(at);
    addChild(dragSprite, kDragZ);
    if (delegate) delegate->callBackForTDVStart(dragSprite->getToolType(), dragSprite->getIdx());
}

void ToolDetailsView::dragMove(const stage::Point& p) {
    if (!dragSprite) return;
    const stage::Point from = dragSprite->getPosition();
    dragSprite->setPosition(p);
    if (delegate) delegate->callBackForTDVDraging(dragSprite, from, p);
}

void ToolDetailsView::touchEnded(stage::Touch* touch) {
    stage::RefPtr<ToolDetailsView> keep(this);
    if (dragSprite && dragSprite->getParent()) {
        stage::RefPtr<ToolDetailDrag> drag(dragSprite);
        dragMove(touch->getLocation());
        if (delegate)
            delegate->callBackForTDVDragEnd(drag->getToolType(), drag->getIdx(),
                                            drag->getBoundingBox());
        drag->removeFromParent();
        tableView->setTouchEnabled(true);
    }
    dropDragSprite();
}
