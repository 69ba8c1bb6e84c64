#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"

namespace stage {
class Dictionary;
class RenderTexture;
}  // namespace stage
class ColorSprite;

// Which layer of the hairdo a piece belongs to; it picks the picture names.
enum HairLevel : int32_t {
    HairLevelBottom = 0,
    HairLevelMiddle = 1,
    HairLevelTop = 2,
    HairLevelMagicBangs = 3,
};

// One hair piece of the princess. It shows a hair picture chosen by its level,
// style and length, dyed through a render pass of its own (the undyed picture
// multiplied by the skin's hair colour, the player's dye laid over it where the
// hair is opaque), with a highlight picture on top. Pieces hang from their top
// edge: a left piece from its top-right corner, a right piece (its pictures
// mirrored) from its top-left corner, the magic bangs from their top centre.
class HairSprite : public stage::Sprite {
public:
    static constexpr int kMinLength = 1;
    static constexpr int kMaxLength = 4;

    static HairSprite* create(int hairType, HairLevel level, bool isRight);
    // Level 3 without a style: no picture until the first changeHairType.
    static HairSprite* createMagicBangs();
    ~HairSprite() override;

    // Reloads the pictures for the current level, style and length.
    void refreshContext();
    // Starts (on) or stops the selection blink, the partner's too if asked.
    void selectTip(bool on, bool withPartner);
    void changeHairType(int hairType, bool withPartner);
    void cutHair(bool withPartner);
    void growHair(bool withPartner);
    // Where, in the parent's space, the piece ends after one more cut.
    float getCutedHairMinY() const;
    // Composes the dyed picture: `colour` under the dye painted into
    // `dyeCanvas` (a render texture covering the visible screen).
    void updateColorRender(const stage::Color3B& colour, stage::RenderTexture* dyeCanvas);
    // The same, redoing only the part of the piece under `changed` (a world
    // rectangle holding every dye pixel changed since the piece was last
    // composed) when colour, picture and placement are as they were then;
    // otherwise the whole piece. The picture is the same either way.
    void updateColorRender(const stage::Color3B& colour, stage::RenderTexture* dyeCanvas,
                           const stage::Rect& changed);
    // The next update composes the whole piece (it missed dye changes).
    void invalidateColorRender() { composed = false; }
    // For a piece with no dye on it: shows the hair picture multiplied by
    // `colour` straight away, the same picture updateColorRender would compose
    // over a blank canvas, without a render pass.
    void updateColorWithoutDye(const stage::Color3B& colour);
    // Whether the piece shows its render texture (dye lies on it).
    bool isShowingDye() const { return dyed; }
    // The colour the picture was last multiplied by.
    const stage::Color3B& getHairColor() const { return hairColour; }

    void draw(stage::Renderer& r, const stage::AffineTransform& world) override;
    void setLightShow(bool show);

    // The piece's entry of a level file (HairSpriteLevels.cpp), autoreleased.
    stage::Dictionary* getAttribute() const;
    // Whether the piece matches an entry: same visibility and, when shown,
    // same style and length.
    bool checkReulst(stage::Dictionary* entry) const;

    // The picture names for a level, style and length (the magic bangs ignore
    // the length).
    static std::string hairFileName(HairLevel level, int hairType, int length);
    static std::string lightFileName(HairLevel level, int hairType, int length);

    ColorSprite* getColorSprite() const { return colorSprite; }
    stage::RenderTexture* getColorTexture() const { return colorTexture; }
    stage::Sprite* getLightSprite() const { return lightSprite; }

    HairLevel hairLevel = static_cast<HairLevel>(-1);
    int32_t hairType = -1;
    int32_t lengthIdx = kMaxLength;
    bool tipSelected = false;
    // The twin that follows cut, grow, restyle and selection; not owned.
    HairSprite* partner = nullptr;
    bool isRight = false;

private:
    stage::Sprite* lightSprite = nullptr;          // child
    ColorSprite* colorSprite = nullptr;            // retained, not in the tree
    stage::RenderTexture* colorTexture = nullptr;  // retained, made on the first dye

    // Undyed, the piece shows the hair picture itself, tinted by hairColour;
    // dyed, its render texture.
    bool dyed = false;
    stage::Color3B hairColour = stage::Color3B::white();
    // What the picture in colorTexture was last composed from.
    bool composed = false;
    stage::Color3B composedColour;
    stage::Point composedAt;

    bool initPiece(int hairType, HairLevel level, bool isRight);
    void showPicture();
    bool makeColorTexture();
    bool isClear(const stage::Rect& texRect) const;
    void compose(const stage::Color3B& colour, stage::RenderTexture* dyeCanvas,
                 const stage::Rect* clip);
    bool changeLength(int delta, bool withPartner);
    void startBlink(stage::Node* node);
};
