#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "game/model/ModelSprite.h"
#include "game/photos/ShareMenuDelegate.h"
#include "game/play/OutputConfirmDelegate.h"
#include "game/tools/ToolsScrollMode.h"
#include "game/ui/MainMenuDelegate.h"

namespace stage {
class Menu;
class Sprite;
}  // namespace stage
class HeadDressSprite;
class MainMenu;
class SpringMenuItem;
class ToolsScrollView;

// The screen in which the player styles the princess: background, model, the
// in-play menu, the tool shelf, the done button, in a level the target
// picture, and the trim banner of the headdress touched last. Level -1 is free
// play; 0..17 are the levels. Entered through the curtain transition, which
// initialises it.
//
// The trim banner's operations live in CorePlayViewTrim.cpp, the pictures of
// the model (camera, magic, level export) in CorePlayViewCapture.cpp.
class CorePlayView : public stage::Layer,
                     public MainMenuDelegate,
                     public ShareMenuDelegate,
                     public OutputConfirmDelegate {
public:
    // The salon behind her, the tip's too.
    static constexpr const char* kBackgroundFile = "cpv_bg.jpg";
    static constexpr int kTouchPriority = 3;
    static constexpr float kDoneAfter = 1.0f;  // celebration or rating until the next step
    static constexpr float kTintSeconds = 0.25f;
    static constexpr float kBannerSlideSeconds = 0.25f;
    static constexpr int kBannerZ = 55;
    static constexpr int kModelZ = 1;
    static constexpr int kShelfZ = 66;
    static constexpr int kDoneMenuZ = 77;
    static constexpr int kMainMenuZ = 88;
    static constexpr int kTargetZ = 222;
    static constexpr int kShareMenuZ = 888;
    static constexpr int kCelebrationZ = 988;
    static constexpr int kResultZ = 999;
    static constexpr int kExportZ = 181818;
    // Children of the banner and of its menu.
    static constexpr int kBannerPictureTag = 1;
    static constexpr int kBannerMenuTag = 2;
    static constexpr int kLockTag = 100;

    explicit CorePlayView(int forLevel) : level(forLevel) {}
    ~CorePlayView() override;
    bool init() override;
    // The music starts when the play view is shown, not when it is built.
    void onEnter() override;

    static ModelSkin changeToSkin(int level);
    ToolsScrollMode changeToTsMode() const;

    // --- in-play menu, share menu, export dialog ---------------------------------
    void callBackForHome() override;
    void callBackForCameraPress() override;
    void callBackForCamera() override;
    stage::Sprite* callBackForMagic() override;
    void callBackForMagicCancel() override;
    void callBackForMagicOK(stage::Sprite* sprite) override;
    void callBackForClose() override;
    void outputConfirmOK(int level) override;
    void outputModelInfo();

    // --- ending the styling --------------------------------------------------------
    void freeModeDone(stage::Ref* sender = nullptr);
    void checkPoint(stage::Ref* sender = nullptr);
    void showResult();
    void playDoneShowSound();
    void admobNotification(stage::Ref* object);

    // --- input -----------------------------------------------------------------------
    bool touchBegan(stage::Touch* touch) override;
    void touchMoved(stage::Touch* touch) override;
    void touchEnded(stage::Touch* touch) override;
    void touchCancelled(stage::Touch* touch) override { touchEnded(touch); }
    void keyBackClicked() override;

    // --- trim banner (CorePlayViewTrim.cpp) ------------------------------------------
    void showTrimBanner(HeadDressSprite* headdress);
    void hiddenTrimBanner();
    bool isTouchIntoTrimBanner(stage::Touch* touch) const;
    void callBackByMirror(stage::Ref* sender = nullptr);
    void callBackByLock(stage::Ref* sender = nullptr);
    void callBackByTrash(stage::Ref* sender = nullptr);
    void refreshLockStatus();

    // --- parts, for the tests and the tools ---------------------------------------------
    int getLevel() const { return level; }
    stage::Sprite* getBackground() const { return background; }
    ModelSprite* getModel() const { return model; }
    MainMenu* getMainMenu() const { return mainMenu; }
    ToolsScrollView* getToolShelf() const { return toolShelf; }
    stage::Sprite* getTrimBanner() const { return trimBanner; }
    stage::Node* getTargetTipView() const { return targetTipView; }
    stage::Menu* getDoneMenu() const { return doneMenu; }
    SpringMenuItem* getDoneButton() const { return doneButton; }
    int getStars() const { return stars; }
    HeadDressSprite* getSelectedHeaddress() const { return selectedHeaddress; }

private:
    void buildDoneButton();
    void endStyling();
    void celebrate();
    stage::Sprite* buildTrimBanner();
    stage::Point bannerRestingPosition() const;
    stage::Point bannerHiddenPosition() const;
    HeadDressSprite* bannerHeaddress() const;
    void showMenus(bool show);
    // The background as the photo draws it: its whole picture, also where
    // the screen shows it at the few pixels it covers.
    // Null when it is the one the screen shows.
    stage::Sprite* fullBackground();
    // selectedHeaddress while the model still holds it, else null.
    HeadDressSprite* liveSelectedHeaddress();

    int level;
    stage::Sprite* background = nullptr;
    // Asked for as the finger goes down on the camera, until the photo.
    stage::RefPtr<stage::Texture2D> photoBackground;
    ModelSprite* model = nullptr;
    MainMenu* mainMenu = nullptr;
    ToolsScrollView* toolShelf = nullptr;
    stage::Sprite* trimBanner = nullptr;
    stage::Node* targetTipView = nullptr;
    stage::Menu* doneMenu = nullptr;
    int stars = 0;
    HeadDressSprite* selectedHeaddress = nullptr;  // a child of the model
    SpringMenuItem* doneButton = nullptr;
    bool styling = true;   // false once done was tapped
    bool leaving = false;  // a transition away has started
};
