#pragma once

#include "engine/scene/Sprite.h"
#include "game/tools/ToolsType.h"

// One tool's icon on the shelf. Chosen, it rises 30 units above its home
// position with a rocking wobble and the tool's sound; dropped, it sinks back
// and shows its shadow again. While a hand tool is dragged the icon is the
// tool itself: getTouchPs() is the tip that meets the hair.
class ToolIconSprite : public stage::Sprite {
public:
    static ToolIconSprite* create(ToolsType type);
    virtual bool initWithType(ToolsType type);

    ToolsType getToolType() const { return toolType; }
    const stage::Point& getHomePos() const { return homePos; }
    void setHomePos(const stage::Point& p) { homePos = p; }
    bool isSelected() const { return selected; }
    stage::Sprite* getShadow() const { return shadow; }

    stage::Point getSelOrginPs() const;
    bool isDragAble() const;
    stage::Point getTouchPs() const;

    void changeShadowStatus(bool visible);
    void showShadow() { changeShadowStatus(true); }
    void setSelStatus(bool raised);
    void switchSeled() { setSelStatus(!selected); }
    void playRockSound();
    // A new sprite of the clamp's jaw in front of the hair or behind it.
    stage::Sprite* getActionJoint(bool front) const;

    // The shelf page the icon is on (1 is the first).
    int getShelfPage() const { return shelfPage; }
    void setShelfPage(int page) { shelfPage = page; }
    // Off the page showing, an icon lets its pictures (and its shadow's) go:
    // it keeps its size and place, and takes them back before it shows.
    void holdPictures(bool hold);
    bool isHoldingPictures() const { return holding; }

private:
    bool selected = false;
    stage::Sprite* shadow = nullptr;
    stage::Point homePos;
    ToolsType toolType = ToolsTypeSkin;
    int shelfPage = 1;
    bool holding = true;
};
