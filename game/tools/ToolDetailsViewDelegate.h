#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "game/tools/ToolsType.h"

class ToolDetailDrag;

// What the detail panel reports to the shelf. Points and rectangles are in
// world space. Only the choice must be handled; the drag reports may be
// ignored.
class ToolDetailsViewDelegate {
public:
    virtual ~ToolDetailsViewDelegate() = default;

    // An entry was chosen: its colour in a colour list, white in an item list.
    virtual void callBackForTDVClicked(ToolsType type, int idx, const stage::Color3B& colour) = 0;
    virtual void callBackForTDVStart(ToolsType, int) {}
    virtual void callBackForTDVDraging(ToolDetailDrag*, const stage::Point&, const stage::Point&) {}
    // The drag ended; the rectangle is the picture's bounding box at the drop.
    virtual void callBackForTDVDragEnd(ToolsType, int, const stage::Rect&) {}
};
