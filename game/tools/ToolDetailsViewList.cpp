// ToolDetailsView: the list's cells, a tap on an entry, and an item pulled
// out of the list and dragged onto the princess.
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/model/ColorSprite.h"
#include "game/tools/ToolDetailDrag.h"
#include "game/tools/ToolDetailsView.h"
#include "game/tools/ToolTouch.h"
#include "game/ui/PictureOrEmpty.h"

namespace {

// Tags let later code find a cell's parts again: prepareDrag looks up the entry's picture by
// kItemTag.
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

// The row is found by subtracting the bangs' number from the type: the hat, 22, gives row 22 - 15
// = 7. The rows must therefore stay in the order of ToolsType without gaps, and the range check
// has to come before the index. Colour lists get null, which prepareDrag takes as "nothing to pull
// out".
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

void setChildrenOpacity(stage::Node* node, uint8_t opacity) {
    for (stage::Node* child : node->getChildren()) child->setOpacity(opacity);
}

}  // namespace

unsigned ToolDetailsView::numberOfCellsInTableView(stage::TableView*) {
    return cellCount > 0 ? static_cast<unsigned>(cellCount) : 0;
}

// A recycled cell still carries the pictures of the entry it showed before, so it is emptied and
// rebuilt. The chosen colour's ring may be among the children removed; it survives because
// colourTip holds its own reference, and buildColourCell hangs it up again.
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

// The z-orders stack an entry from back to front: the ring at -2, the swatch at -1, the frame at
// 0. In the pen and spray lists entry 0 is the eraser and has neither a frame nor a swatch.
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
        // The skin list tints one shared picture with the entry's colour. The pen and spray have a
        // ready picture per entry, such as "tdv_color_icon_5.png" for entry 5, and the colours {1,
        // 1, 1} and {2, 2, 2} act as markers that select two special pictures.
        if (!isPenOrSpray()) {
            ColorSprite* tinted = ColorSprite::create("tdv_color_icon.png");
            if (tinted) tinted->showDesignatingColor(colour);
            swatch = tinted;
        } else if (colour == stage::Color3B{1, 1, 1}) {
            swatch = pictureOrEmpty("tdv_mColor1_icon.png");
        } else if (colour == stage::Color3B{2, 2, 2}) {
            swatch = pictureOrEmpty("tdv_mColor2_icon.png");
        } else {
            swatch = pictureOrEmpty(stage::format("tdv_color_icon_%d.png", idx));
        }
        // ColorSprite::create can return null, and the lines below need a sprite to place and add.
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
    // Textures that nothing uses are let go first, before prepareDrag may load another large
    // picture for the drag.
    stage::TextureCache::getInstance()->removeUnusedTextures();
    setChildrenOpacity(cell, 180);
    if (itemMode) prepareDrag(cell);
}

void ToolDetailsView::tableCellUnhighlight(stage::TableView*, stage::TableViewCell* cell) {
    setChildrenOpacity(cell, 255);
}

// Makes the drag picture ready while the finger is still resting on the entry. It stays without a
// parent until startDrag adds it, and touchMoved and touchEnded use getParent() to tell a prepared
// picture from one being dragged. With no row, an index outside the list, or an entry 0 that may
// not be dragged, it returns before changing anything.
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
        // Entry 3 of the hats, for instance, loads "mosp_hat_3.png".
        texture = stage::TextureCache::getInstance()->addImage(stage::format(picture->format, idx));
    }
    // The previous picture is released before its pointer is overwritten. This also clears
    // touchedCell, which is why that is set again only at the end.
    dropDragSprite();
    dragSprite = ToolDetailDrag::create(texture, toolType, idx);
    if (!dragSprite) return;
    dragSprite->setScale(picture->scale);
    dragSprite->setAnchorPoint(picture->anchor);
    // Until startDrag the picture has no parent to own it, so the panel keeps a reference, given
    // back in dropDragSprite.
    dragSprite->retain();
    touchedCell = cell;
}

// Gives back only the panel's own reference. A picture already in the scene must also be taken
// from its parent, as touchEnded does. Calling it with nothing prepared is harmless.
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
        // Item lists have no colours to report, so white fills the argument.
        if (delegate) delegate->callBackForTDVClicked(toolType, idx, stage::Color3B::white());
        return;
    }
    if (delegate) delegate->callBackForTDVClicked(toolType, idx, getColor3B(idx));
    if (isPenOrSpray()) moveColourTip(cell, idx);
}

// The ring is made anew for each choice and retained, so that it outlives the cell it hangs on.
// colourTipIdx remembers the entry rather than the cell, because a cell shows other entries as the
// list scrolls.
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

// Claims only touches that begin on the panel's background. The start point is noted only if
// tableCellHighlight has already prepared a picture, so the highlight has to come before this call
// for a drag to be measured correctly.
bool ToolDetailsView::touchBegan(stage::Touch* touch) {
    const stage::Point at = convertToNodeSpace(touch->getLocation());
    if (!background->getBoundingBox().containsPoint(at)) return false;
    if (dragSprite) touchStart = touch->getLocation();
    return true;
}

// Decides once per touch between pulling an entry out and scrolling. Below kToolFlickInches it
// keeps waiting. After that a move of (-30, 10) starts the drag, since it goes left and 10 < 30,
// while (-10, 30), any move to the right and an exact diagonal drop the picture. With dragSprite
// null, the rest of the touch is ignored here.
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

// The entry gets its full opacity back and the table stops taking touches, so the list does not
// scroll under the drag. touchEnded turns the table on again.
void ToolDetailsView::startDrag(const stage::Point& at) {
    if (touchedCell) setChildrenOpacity(touchedCell, 255);
    tableView->setTouchEnabled(false);
    dragSprite->setPosition(at);
    addChild(dragSprite, kDragZ);
    if (delegate) delegate->callBackForTDVStart(dragSprite->getToolType(), dragSprite->getIdx());
}

// The old position is read before the move because the delegate is told both ends of the step.
void ToolDetailsView::dragMove(const stage::Point& p) {
    if (!dragSprite) return;
    const stage::Point from = dragSprite->getPosition();
    dragSprite->setPosition(p);
    if (delegate) delegate->callBackForTDVDraging(dragSprite, from, p);
}

// Also runs for a cancelled touch, so an interrupted drag is reported as a drop at its last point.
// The local references keep the panel and the picture alive while the delegate runs, whatever it
// closes or releases.
void ToolDetailsView::touchEnded(stage::Touch* touch) {
    stage::RefPtr<ToolDetailsView> keep(this);
    if (dragSprite && dragSprite->getParent()) {
        stage::RefPtr<ToolDetailDrag> drag(dragSprite);
        // The last move comes first so that the bounding box reported below is the one at the
        // point of release.
        dragMove(touch->getLocation());
        if (delegate)
            delegate->callBackForTDVDragEnd(drag->getToolType(), drag->getIdx(),
                                            drag->getBoundingBox());
        drag->removeFromParent();
        tableView->setTouchEnabled(true);
    }
    // Runs after a plain tap too, which leaves a prepared picture that was never dragged.
    dropDragSprite();
}
