// The shelf's touches: paging, tapping or flicking a tool, and handing
// touches outside the strip to the raised hand tool or the armed dye pen.

#include <cmath>

#include "engine/core/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/model/ModelSprite.h"
#include "game/tools/ToolDetailsView.h"
#include "game/tools/ToolIconSprite.h"
#include "game/tools/ToolTouch.h"
#include "game/tools/ToolsScrollView.h"
#include "game/ui/MainMenu.h"

namespace {

// Set in touchBegan, this decides what later moves and the end mean. A flick leaves it at kOnShelf
// and sets dragging, so both are checked together.
enum TouchState { kIdle = 0, kOnShelf = 1, kDraggingTool = 2, kDyeing = 3 };

}  // namespace

// The background's box is in this layer's space, so the point is converted to the layer, not to
// the background.
bool ToolsScrollView::insideStrip(const stage::Point& world) const {
    return background->getBoundingBox().containsPoint(convertToNodeSpace(world));
}

bool ToolsScrollView::touchBegan(stage::Touch* touch) {
    // Browsing many variant pictures must not pile them up in memory.
    stage::TextureCache::getInstance()->removeUnusedTextures();
    if (menu) menu->changeMenuStatus(false);
    // A hand tool still in use refuses new touches until NoDraging clears the flag.
    if (dragging) return false;
    touchState = kIdle;
    const stage::Point at = touch->getLocation();
    if (insideStrip(at)) {
        touchStart = at;
        startOffsetX = scrollView ? scrollView->getContentOffset().x : 0;
        // The finger may move the strip by up to its width either way.
        holdPagesAround(startOffsetX, background->getContentSize().width);
        // This test needs the icon left from the previous touch, so it comes before curIcon is
        // cleared.
        if (curIcon && curIcon->isDragAble() && curIcon->isSelected()) lowerAllIcons();
        curIcon = nullptr;
        selectionHandled = false;
        if (container) {
            // The icons' boxes are in the container's space, so this conversion also accounts for
            // how far the strip is scrolled. The first hit in child order wins.
            const stage::Point inContent = container->convertToNodeSpace(at);
            for (ToolIconSprite* icon : icons()) {
                if (!icon->getBoundingBox().containsPoint(inContent)) continue;
                curIcon = icon;
                break;
            }
        }
        touchState = kOnShelf;
        return true;
    }
    // chooseIcon keeps only a hand tool in curIcon, so a touch outside the strip picks that tool
    // up. It takes precedence over an armed pen.
    if (curIcon && curIcon->isDragAble()) {
        dragToolBegin(at);
        touchState = kDraggingTool;
        return true;
    }
    if (penMode) {
        dyeStrokeBegin(at);
        touchState = kDyeing;
        return true;
    }
    return false;
}

void ToolsScrollView::letGoOfHiddenPages() {
    // A new touch may have begun on the shelf during the delay; its own end schedules this again.
    if (touchState == kOnShelf || !scrollView) return;  // the finger may move the strip yet
    holdPagesAround(scrollView->getContentOffset().x, 0);
}

void ToolsScrollView::touchMoved(stage::Touch* touch) {
    const stage::Point delta = touch->getDelta();
    if (delta.x == 0 && delta.y == 0) return;
    const stage::Point at = touch->getLocation();
    if (touchState == kDraggingTool) {
        dragToolMove(at);
        return;
    }
    if (touchState == kDyeing) {
        dyeStrokeMove(touch->getPreviousLocation(), at);
        return;
    }
    if (touchState != kOnShelf) return;
    if (dragging) {
        dragToolMove(at);  // a flick picked the tool up
        return;
    }
    if (!insideStrip(at)) return;
    const stage::Point d = at - touchStart;
    // The move must be long enough, upward and steeper than 45 degrees: past the length limit,
    // (10, 40) is a flick while (40, 10) scrolls.
    const bool flick = curIcon && touchDistanceInInches(d) > kToolFlickInches &&
                       std::fabs(d.x) < std::fabs(d.y) && d.y > 0;
    if (flick) {
        // One touch chooses once; otherwise further moves would toggle the tool again, and so
        // could the tap test in touchEnded.
        if (!selectionHandled) {
            selectionHandled = true;
            chooseIcon(curIcon, at, true);
        }
        return;
    }
    // Total travel is added to the offset at the touch's start, so nothing accumulates: from -300,
    // a finger 40 to the left gives -340.
    if (scrollView) scrollView->setContentOffset({d.x + startOffsetX, 0});
}

void ToolsScrollView::touchEnded(stage::Touch* touch) {
    const int state = touchState;
    touchState = kIdle;
    if (state == kOnShelf)
        scheduleOnce([this](float) { letGoOfHiddenPages(); }, "ToolsScrollView::letGo",
                     kLetGoSeconds);
    if (state == kDraggingTool || (state == kOnShelf && dragging)) {
        dragToolEnd();
        return;
    }
    if (state == kDyeing) {
        dyeStrokeEnd();
        return;
    }
    if (state != kOnShelf) return;
    const stage::Point at = touch->getLocation();
    const float dx = at.x - touchStart.x;
    if (!insideStrip(at)) {
        adjustScrollView(0, false);
        curIcon = nullptr;
        return;
    }
    // A travel of 100 or more counts as a page swipe. From 10 up to 100 it neither turns the page
    // nor chooses a tool: 60 ends with a call for zero travel and curIcon cleared.
    if (std::fabs(dx) >= kPageSwipe) {
        adjustScrollView(dx, false);
        curIcon = nullptr;
        return;
    }
    adjustScrollView(0, false);
    if (curIcon && std::fabs(dx) < kTapSlop && !selectionHandled) {
        selectionHandled = true;
        chooseIcon(curIcon, at, false);
        return;
    }
    curIcon = nullptr;
}

// A tap or a flick chose the icon: a hand tool rises (a flick also picks it up
// at once); any other tool toggles and opens its panel or takes the photo.
void ToolsScrollView::chooseIcon(ToolIconSprite* icon, const stage::Point& at, bool flick) {
    // Clearing curIcon here lets the next touch outside the strip reach the penMode test instead
    // of looking for a tool to drag.
    if (!icon->isDragAble()) {
        refreshSelToolStatus(icon);
        onToolIconClicked(icon);
        curIcon = nullptr;
        return;
    }
    for (ToolIconSprite* other : icons()) other->setSelStatus(other == icon);
    // dragToolBegin works on curIcon, which is this same icon in both calls from the touch
    // handlers.
    if (flick) dragToolBegin(at);
    removeToolDetail();
}

// Flips the tapped icon and clears the others, so a second tap on the same icon deselects it.
void ToolsScrollView::refreshSelToolStatus(ToolIconSprite* icon) {
    if (!icon) return;
    icon->switchSeled();
    for (ToolIconSprite* other : icons())
        if (other != icon) other->setSelStatus(false);
}

void ToolsScrollView::onToolIconClicked(ToolIconSprite* icon) {
    if (!icon) return;
    float delay = 0.01f;
    if (detailView) {
        const ToolsType previous = detailView->getToolType();
        // The new panel waits for the old one to leave: if removal reports 0.2 s, the delay
        // becomes 0.21 s.
        delay += removeToolDetail();
        if (previous == icon->getToolType()) return;  // a second tap only closes it
    }
    if (icon->getToolType() == ToolsTypeCamera) {
        // Taking the photo uses up cameraReady, so later taps do nothing here until
        // setCameraReady(true) is called.
        if (menu && cameraReady) {
            menu->gotoCamera(nullptr);
            cameraReady = false;
            icon->setSelStatus(false);
        }
        return;
    }
    ToolDetailsView* panel = ToolDetailsView::createWithToolsType(
        icon->getToolType(), model ? static_cast<int>(model->getSkinType()) : 0);
    if (!panel) return;
    panel->setDelegate(this);
    panel->showTDV(delay);
    detailView = panel;
    addChild(panel, 1);
}

// Returns the seconds the closing panel asks for, or 0 without a panel. The pen is disarmed either
// way, so choosing another tool ends dye painting.
float ToolsScrollView::removeToolDetail() {
    penMode = false;
    if (!detailView) return 0;
    const float wait = detailView->removeTDV();
    detailView = nullptr;
    return wait;
}
