#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"

// A sprite that can show its picture multiplied channel by channel with a
// chosen colour (hair pieces, the dye brush and pen tip, colour swatches).
// The sprite's own colour and opacity do not show while a colour is designated.
//
// Every colour sprite shares one colour program and hands its colour to it in
// the quad's vertex colours rather than in a uniform: a program is compiled
// (and, on a software GPU, translated) once instead of once per sprite, and
// stamps of different colours stay correct however the renderer groups draws.
//
// Two near-black colours are markers of the spray's rainbow modes: (1, 1, 1)
// for mode 1 (blue-violet shades) and (2, 2, 2) for mode 2 (warm shades).
class ColorSprite : public stage::Sprite {
public:
    static ColorSprite* create(const std::string& file);
    static ColorSprite* createWithTexture(stage::Texture2D* texture);

    using stage::Sprite::initWithTexture;
    bool initWithTexture(stage::Texture2D* texture, const stage::Rect& rect) override;
    void draw(stage::Renderer& r, const stage::AffineTransform& world) override;

    void showDesignatingColor(const stage::Color3B& color);
    void showOriginallyColor();
    bool isShowOriginallyColor() const { return plainMode; }
    stage::Color3B getCurrentDesignatingColor() const { return designatingColor; }

    void bindCurIsMulticolor();
    // One new random colour per brush stamp in a rainbow mode (also scales
    // the stamp to 3); nothing at all in mode 0.
    void radomMultiColorWithBind();
    int getMulticolorMode() const { return multicolorMode; }

private:
    int multicolorMode = 0;
    bool plainMode = true;
    stage::Color3B designatingColor{44, 44, 44};
};
