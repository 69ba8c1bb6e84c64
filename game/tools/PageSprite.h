#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// One page dot, plain or selected: the shelf's dots or, in level style, the
// level select's.
class PageSprite : public stage::Sprite {
public:
    static PageSprite* create(int pageNo, bool levelStyle);
    static std::string getFileName(bool levelStyle, bool selected);

    void switchSelecteStatus(bool selected);
    bool isSelected() const { return selected; }
    bool isLevelStyle() const { return levelStyle; }
    int getPageNo() const { return pageNo; }

private:
    bool levelStyle = false;
    bool selected = false;
    int pageNo = 0;
};
