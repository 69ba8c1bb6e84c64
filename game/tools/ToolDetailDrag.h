#pragma once

#include "engine/scene/Sprite.h"
#include "game/tools/ToolsType.h"

// The picture that follows the finger when an item is dragged out of the
// detail panel; it knows the tool and the variant it stands for.
class ToolDetailDrag : public stage::Sprite {
public:
    // A null texture makes an empty sprite that still carries type and index.
    static ToolDetailDrag* create(stage::Texture2D* texture, ToolsType type, int idx);
    bool initWithTypeAndIdx(stage::Texture2D* texture, ToolsType type, int idx);

    virtual ToolsType getToolType() const { return toolType; }
    virtual int getIdx() const { return idx; }

private:
    ToolsType toolType = ToolsTypeSkin;
    int idx = 0;
};
