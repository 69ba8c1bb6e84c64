#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/tools/ToolDetailsViewDelegate.h"
#include "game/tools/ToolsScrollMode.h"
#include "game/tools/ToolsType.h"

namespace stage {
class ScrollView;
class Sprite;
}  // namespace stage
class HairSprite;
class MainMenu;
class ModelSprite;
class SpringMenuItem;
class ToolDetailsView;
class ToolIconSprite;

// The tool shelf along the bottom of the play view: paged icons, page dots and
// a button that slides the strip away and back. A tap or an upward flick
// chooses a tool: a hand tool rises and waits to be dragged onto the hair, a
// list tool opens its detail panel, the camera takes a photo. Touches outside
// the strip drag the raised hand tool or paint with the armed dye pen.
//
// What the tools do to the model (dragging a hand tool, dye strokes, the
// panel's choices) lives in ToolsScrollViewUse.cpp, a hand tool's drop and its
// animations in HandToolUse.cpp.
class ToolsScrollView : public stage::Layer, public ToolDetailsViewDelegate {
public:
    static constexpr int kTouchPriority = 2;
    static constexpr float kIntroSeconds = 1.0f;
    static constexpr float kPageSeconds = 0.15f;
    static constexpr float kSlideSeconds = 0.1f;
    // How long after a page turn the hidden pages let their pictures go.
    static constexpr float kLetGoSeconds = 2 * kPageSeconds;
    static constexpr float kPageSwipe = 100;
    static constexpr float kTapSlop = 10;
    // Tags of a hand tool's animation pieces on the model: the scissors or the
    // clamp's back jaw, and the clamp's front jaw.
    static constexpr int kToolAnimationTag = 199999;
    static constexpr int kToolFrontJawTag = 200000;

    static ToolsScrollView* create();
    bool init() override;
    ~ToolsScrollView() override;

    void setupWithMode(ToolsScrollMode newMode);
    void setRef(MainMenu* mainMenu, ModelSprite* princess);
    void setUIShow(bool show);
    void bgGoDown(stage::Ref* sender = nullptr);
    void bgGoUp(stage::Ref* sender = nullptr);

    void adjustScrollView(float dx, bool immediate);
    void refreshSelectPage();
    void scrolledWhenInit();

    void refreshSelToolStatus(ToolIconSprite* icon);
    void onToolIconClicked(ToolIconSprite* icon);
    float removeToolDetail();

    bool touchBegan(stage::Touch* touch) override;
    void touchMoved(stage::Touch* touch) override;
    void touchEnded(stage::Touch* touch) override;
    void touchCancelled(stage::Touch* touch) override { touchEnded(touch); }

    // --- what the tools do (ToolsScrollViewUse.cpp) ------------------------------
    void dragToolBegin(const stage::Point& p);
    void dragToolMove(const stage::Point& p);
    void NoDraging();
    void cancleSelToolAction();
    void dyeStrokeBegin(const stage::Point& p);
    void dyeStrokeMove(const stage::Point& from, const stage::Point& to);
    void dyeStrokeEnd();
    void callBackForTDVClicked(ToolsType type, int idx, const stage::Color3B& colour) override;
    void callBackForTDVStart(ToolsType type, int idx) override;
    void callBackForTDVDraging(ToolDetailDrag* drag, const stage::Point& from,
                               const stage::Point& to) override;
    void callBackForTDVDragEnd(ToolsType type, int idx, const stage::Rect& rect) override;
    // --- a hand tool's drop and its animations (HandToolUse.cpp) -----------------
    void dragToolEnd();
    void resetDragTool();
    void playGrowEffect(stage::Node* node);
    void playScissorsSound();
    void playCombSound();
    void playStraightenerSound();
    // Every third counted choice from the panel plays a praise voice.
    void playRandSoundWithSeledCount(bool isColour);
    int getApplyCount() const { return applyCount; }
    int getSelectCount() const { return selectCount; }
    HairSprite* getTargetHair() const { return targetHair; }

    // --- state the play view and the tools read ----------------------------------
    ToolsScrollMode getMode() const { return mode; }
    int getPageCount() const { return pageCount; }
    int getCurPage() const { return curPage; }
    bool isDragging() const { return dragging; }
    bool isPenMode() const { return penMode; }
    void setPenMode(bool on) { penMode = on; }
    bool isCameraReady() const { return cameraReady; }
    void setCameraReady(bool ready) { cameraReady = ready; }
    ToolIconSprite* getCurIcon() const { return curIcon; }
    ToolDetailsView* getDetailView() const { return detailView; }
    MainMenu* getMenu() const { return menu; }
    ModelSprite* getModel() const { return model; }
    stage::Sprite* getBackground() const { return background; }
    stage::ScrollView* getScrollView() const { return scrollView; }
    stage::Node* getPageContainer() const { return container; }
    SpringMenuItem* getGoButton() const { return goButton; }
    // The shelf's icons in the page container's child order.
    std::vector<ToolIconSprite*> icons() const;
    // Where the strip stands when up and when down.
    stage::Point upPosition() const;
    stage::Point downPosition() const;

private:
    void buildPages();
    // Only the pages that can show hold their icons' pictures (a free-play
    // shelf has 54 of them, 4 MB): those from `first` to `last` do.
    void holdPages(int first, int last);
    // The pages the strip shows at a content offset, or would with the strip
    // moved up to `reach` either way.
    void holdPagesAround(float offsetX, float reach);
    // A little after the strip has stopped, only the page showing holds.
    void letGoOfHiddenPages();
    void buildDots();
    void buildGoButton();
    void lowerAllIcons();
    void chooseIcon(ToolIconSprite* icon, const stage::Point& at, bool flick);
    bool insideStrip(const stage::Point& world) const;
    void moveIconInto(stage::Node* parent, int z);
    void runScissors(const stage::Rect& r);
    void runGrowth();
    void runClamp(const stage::Rect& r, float top);
    void runComb(const stage::Rect& r, float top);
    stage::Point modelPointOf(const stage::Point& world) const;
    bool onModelBox(const stage::Point& world) const;
    void slideStrip(const stage::Point& to, const char* picture,
                    void (ToolsScrollView::*handler)(stage::Ref*), bool showContent);

    MainMenu* menu = nullptr;      // not owned
    ModelSprite* model = nullptr;  // not owned
    bool cameraReady = false;
    ToolsScrollMode mode = ToolsScrollModeNone;
    stage::Sprite* background = nullptr;  // child
    SpringMenuItem* goButton = nullptr;
    int pageCount = 0;
    int curPage = 1;
    stage::ScrollView* scrollView = nullptr;  // child of background
    stage::Node* container = nullptr;         // the scroll view's content
    int touchState = 0;
    stage::Point touchStart;
    float startOffsetX = 0;
    bool dragging = false;
    bool selectionHandled = false;
    ToolIconSprite* curIcon = nullptr;  // not owned
    bool penMode = false;
    int applyCount = 0;
    HairSprite* targetHair = nullptr;       // not owned
    ToolDetailsView* detailView = nullptr;  // child
    int selectCount = 0;
};
