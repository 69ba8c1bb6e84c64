#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// A sprite drawn with its hue turned by `h` degrees (-180..180), its
// saturation changed by `s` percent (-100..100) and its lightness scaled by
// `l` percent. Fully transparent fragments are discarded; the vertex colour
// (the sprite's colour and opacity) is not used.
class HSLSprite : public stage::Sprite {
public:
    static HSLSprite* create(const std::string& file);
    static HSLSprite* createWithTexture(stage::Texture2D* texture);

    void draw(stage::Renderer& r, const stage::AffineTransform& world) override;

    void setH(float v) { h = v; }
    void setS(float v) { s = v; }
    void setL(float v) { l = v; }
    float getH() const { return h; }
    float getS() const { return s; }
    float getL() const { return l; }

private:
    void enableHSLMode();

    float h = 0;
    float s = 0;
    float l = 0;
    int locationH = -1;
    int locationS = -1;
    int locationL = -1;
};
