/*
 * Creates the dragged picture with its tool type and variant index. A failed init deletes the
 * sprite and gives null; a good one is autoreleased, so whoever keeps it must retain it.
 */
#include "game/tools/ToolDetailDrag.h"

ToolDetailDrag* ToolDetailDrag::create(stage::Texture2D* texture, ToolsType type, int idx) {
    auto* drag = new ToolDetailDrag();
    if (drag->initWithTypeAndIdx(texture, type, idx)) {
        drag->autorelease();
        return drag;
    }
    delete drag;
    return nullptr;
}

bool ToolDetailDrag::initWithTypeAndIdx(stage::Texture2D* texture, ToolsType type, int index) {
    const bool ok = texture ? initWithTexture(texture) : init();
    if (!ok) return false;
    toolType = type;
    idx = index;
    return true;
}
