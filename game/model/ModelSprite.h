#pragma once

#include <string>

#include "engine/base/Array.h"
#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"

namespace stage {
class Armature;
class RenderTexture;
}  // namespace stage
class ColorSprite;
class HairSprite;
class HeadDressSprite;

// The princess's skin tone; -1 before the first one is applied.
enum ModelSkin : int32_t {
    ModelSkinNone = -1,
    ModelSkinFair = 0,
    ModelSkinTan = 1,
    ModelSkinDark = 2,
};

// The princess the player styles. The sprite's own picture is the body of the
// skin; every other part of the look is a child in a fixed z-order: dress 1,
// necklace 8, lips 10, brows 20, eyes 30, rouge 35, eye shadow 40, eyelashes
// 50, earrings 110, hat 250, hair pieces -5..200, magic-bangs sparkle 201,
// headdresses 300, headdress hint 800, dye pen 801. Positions are in the
// model's own space (origin at the body picture's bottom-left).
//
// Each make-up or accessory layer shows the picture numbered by its variant
// index. The always-present layers (lips, brows, pupils) show the skin's
// natural look at index 0; the optional ones show nothing at 0.
//
// The dye is painted into one render texture covering the visible screen; the
// hair pieces re-colour themselves from it a moment after each stroke.
class ModelSprite : public stage::Sprite {
public:
    static ModelSprite* createWithSkin(ModelSkin skin);
    ~ModelSprite() override;
    virtual bool initWithSkin(ModelSkin skin);

    // --- skin ----------------------------------------------------------------
    void refreshSkin(ModelSkin skin);
    ModelSkin getSkinType() const { return skinType; }
    void changeSkin();
    void changeEyeSkin(ModelSkin skin);

    // --- make-up and accessories -----------------------------------------------
    void refreshLipglossIdx(int idx);
    int getLipglossIdx() const { return lipglossIdx; }
    void refreshEyebrowIdx(int idx);
    int getEyebrowIdx() const { return eyebrowIdx; }
    void refreshPupilIdx(int idx);
    int getPupilIdx() const { return pupilIdx; }
    void refreshClothesIdx(int idx);
    int getClothesIdx() const { return clothesIdx; }
    void refreshEyeshadowIdx(int idx);
    int getEyeshadowIdx() const { return shown(eyeshadowIdx); }
    void refreshEyelashIdx(int idx);
    int getEyelashIdx() const { return shown(eyelashIdx); }
    void refreshHatIdx(int idx);
    int getHatIdx() const { return shown(hatIdx); }
    void refreshEarringIdx(int idx);
    int getEarringIdx() const { return shown(earringIdx); }
    void refreshNecklaceIdx(int idx);
    int getNecklaceIdx() const { return shown(necklaceIdx); }
    void refreshRougeIdx(int idx);
    int getRougeIdx() const { return shown(rougeIdx); }
    // Levels start with the first eyelash make-up.
    void setDefaultEyelashWithCopymode();
    // "stop" while eye shadow or eyelash make-up is on (they would not follow
    // the blinking lids), "act" otherwise.
    void switchEyeAction();
    // The setup pose, for pictures of the model.
    void stopEyeAction();

    // --- hair (ModelSpriteHair.cpp) ---------------------------------------------
    void initHairArray();
    void reorderHair();
    void updateSelHair(const stage::Point& point, bool includeMagicBangs);
    void clearSelHair();
    void hairCut(HairSprite* piece);
    void hairGrow(HairSprite* piece);
    // piece null: the magic-bangs tool with `hairType` as its variant.
    void hairChange(HairSprite* piece, int hairType);
    // Whether the model as drawn (any layer) is opaque at a model-space point.
    bool isInHairByPoint(const stage::Point& point);
    // The same at the sprite's position with the sprite itself left out.
    bool isInHairBySprite(stage::Node* sprite);
    // The drawn colour of `piece` under a model-space point, 0..1 per channel.
    stage::Color4F getTouchPsInHairColor(const stage::Point& point, HairSprite* piece);
    stage::Color3B getHairDefaultColor() const;
    void updateAllHairColor();

    // --- dye pen (ModelSpriteHair.cpp; points in world coordinates) -----------
    void refreshPen(bool isSpray, const stage::Color3B& colour, bool isEraser);
    void showOrHiddenPen(bool show, const stage::Point& worldPoint);
    void recordBrush(const stage::Point& from, const stage::Point& to);

    // --- hair-only view --------------------------------------------------------
    void magicStart();
    void magicEnd();

    // --- headdresses (ModelSpriteHeaddress.cpp) ---------------------------------
    // The point meaning "no position given": drop at a random place.
    static const stage::Point kHeaddressMarker;
    static constexpr size_t kMaxHeaddresses = 30;
    void addHeaddressIdx(int headdressIdx, const stage::Point& point);
    HeadDressSprite* getTouchedHeaddress(const stage::Point& point);
    void removeHeadDress(HeadDressSprite* headdress);
    void checkAndRemoveHeadDress();
    void removeHdTouchTip();

    // --- level files and rating (ModelSpriteLevels.cpp) -------------------------
    // Writes "check%d.plist" and "hairPic%d.png" for the current look into the
    // writable folder.
    void outputSetting(int level);
    // The current value of one of the ten "cp_" layer keys; 0 for any other.
    int getCurvalWithKey(const char* key);
    // Stars 0..3 for the look against the level's files; 0 when they are missing.
    int checkPointResult(int level);

    // --- parts, for the tools, the level files and tests ------------------------
    stage::Array* getHairArray() const { return hairArray; }
    HairSprite* getHair(size_t i) const;
    stage::Array* getHeaddressArray() const { return headdressArray; }
    stage::Armature* getEyeArmature() const { return eyeArmature; }
    // The dye painted on her hair, a transparent render texture the size of
    // the visible screen (3.5 MB), made when the first stroke is painted.
    stage::RenderTexture* getDyeCanvas();
    bool hasDyeCanvas() const { return dyeCanvas != nullptr; }
    stage::RenderTexture* getPixelProbe() const { return pixelProbe; }
    ColorSprite* getBrush() const { return brush; }
    stage::Sprite* getPen() const { return pen; }
    stage::Sprite* getHeaddressTip() const { return headdressTip; }
    stage::Sprite* getLipglossSprite() const { return lipglossSprite; }
    stage::Sprite* getEyebrowSprite() const { return eyebrowSprite; }
    stage::Sprite* getEyeshadowSprite() const { return eyeshadowSprite; }
    stage::Sprite* getEyelashSprite() const { return eyelashSprite; }
    stage::Sprite* getHatSprite() const { return hatSprite; }
    stage::Sprite* getEarringSprite() const { return earringSprite; }
    stage::Sprite* getNecklaceSprite() const { return necklaceSprite; }
    stage::Sprite* getRougeSprite() const { return rougeSprite; }
    stage::Sprite* getClothesSprite() const { return clothesSprite; }
    HairSprite* getSelectedHair() const { return selectedHair; }
    int getPenMode() const { return penMode; }

    // 0 no pen armed; 1 pen or eraser; 2 spray.
    int32_t penMode = 0;
    // The piece under a dragged hair tool; not owned.
    HairSprite* selectedHair = nullptr;

    // Where a make-up or accessory layer sits and which pictures it shows.
    struct Layer;

private:
    static int shown(int idx) { return idx < 0 ? 0 : idx; }
    void refreshAlwaysLayer(const Layer& layer, int idx, int32_t& stored, stage::Sprite*& sprite);
    void refreshOptionalLayer(const Layer& layer, int idx, int32_t& stored, stage::Sprite*& sprite);
    stage::Sprite* makeLayerSprite(const Layer& layer);
    void createEyes();
    void setBoneDisplay(const char* bone, const std::string& file, const stage::Point& anchor);
    void setLayersVisible(bool visible);
    bool hitTest(const stage::Point& point, stage::Node* node);
    void noteDyeChanged(const stage::Rect& worldRect);

    ModelSkin skinType = ModelSkinNone;
    int32_t lipglossIdx = -1;
    stage::Sprite* lipglossSprite = nullptr;
    int32_t eyebrowIdx = -1;
    stage::Sprite* eyebrowSprite = nullptr;
    int32_t pupilIdx = -1;
    stage::Armature* eyeArmature = nullptr;
    bool eyeDataRegistered = false;
    stage::Array* hairArray = nullptr;           // retained
    stage::RenderTexture* pixelProbe = nullptr;  // retained
    stage::RenderTexture* dyeCanvas = nullptr;   // retained
    ColorSprite* brush = nullptr;                // retained
    stage::Sprite* pen = nullptr;                // retained
    int32_t eyeshadowIdx = -1;
    stage::Sprite* eyeshadowSprite = nullptr;
    int32_t eyelashIdx = -1;
    stage::Sprite* eyelashSprite = nullptr;
    int32_t hatIdx = -1;
    stage::Sprite* hatSprite = nullptr;
    int32_t earringIdx = -1;
    stage::Sprite* earringSprite = nullptr;
    int32_t necklaceIdx = -1;
    stage::Sprite* necklaceSprite = nullptr;
    int32_t rougeIdx = -1;
    stage::Sprite* rougeSprite = nullptr;
    int32_t clothesIdx = -1;
    stage::Sprite* clothesSprite = nullptr;
    stage::Sprite* headdressTip = nullptr;
    stage::Array* headdressArray = nullptr;  // retained
    // World rectangles around the dye stamped since the hair last composed
    // itself (empty when nothing changed), and around all dye ever stamped.
    stage::Rect dyeChanged;
    stage::Rect dyeBounds;
};
