#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"

// A sprite with a light streak running diagonally across its picture: the
// streak's line u + v = offset moves from the top-left corner to beyond the
// bottom-right one and starts again every 3 seconds.
class StreamSprite : public stage::Sprite {
public:
    static StreamSprite* create(const std::string& file);

    void setEnableStreamLight(bool on);
    bool isStreamLightEnabled() const { return streamEnabled; }
    float getOffset() const { return offset; }

    void update(float dt) override;
    void draw(stage::Renderer& r, const stage::AffineTransform& world) override;

private:
    bool streamEnabled = false;
    float factor = 0.5f;
    int factorLocation = -1;
    float width = 0.3f;
    int widthLocation = -1;
    float offset = 0;
    int offsetLocation = -1;
    stage::Color3B color{255, 222, 0};
    int colorLocation = -1;
};
