#pragma once

#include "engine/base/Geometry.h"
#include "game/ui/Dialog.h"

namespace stage {
class Sprite;
}
class PhotoSprite;
class PhotoViewDelegate;

// The panel of one wall frame: its picture large at the top, the waiting
// pictures in a tray below. A waiting picture dragged onto the large one is
// hung in the frame; dropped elsewhere it slides back. Modal.
class PhotoView : public Dialog {
public:
    static constexpr float kTrayPhotoWidth = 92;
    static inline const stage::Point kFramePictureAt{302, 502};
    static inline const stage::Point kTrayAt{302, 200};
    static inline const stage::Rect kDropArea{94, 345, 420, 422};

    static PhotoView* createWithFrameIdx(int frameIdx);
    ~PhotoView() override;
    bool initWithFrameIdx(int frameIdx);

    void openEffect();
    void hidden(stage::Ref* sender = nullptr);
    void waitToFrame(stage::Node* node);
    void resetZ(stage::Node* node);
    void notPhotoAction();

    bool touchBegan(stage::Touch* touch) override;
    void touchMoved(stage::Touch* touch) override;
    void touchEnded(stage::Touch* touch) override;
    void touchCancelled(stage::Touch* touch) override { touchEnded(touch); }
    void keyBackClicked() override { hidden(); }

    stage::Sprite* getPanel() const { return panel; }
    stage::Sprite* getFramePicture() const { return framePicture; }
    int getCount() const { return count; }
    bool isChanged() const { return changed; }

    int frameIdx = 1;
    PhotoViewDelegate* delegate = nullptr;  // not owned

private:
    void addTray();

    bool changed = false;
    stage::Sprite* panel = nullptr;
    stage::Sprite* framePicture = nullptr;
    int count = 0;
    bool busy = false;
    PhotoSprite* dragged = nullptr;
};
