#pragma once

#include "game/photos/PackedPicture.h"
#include "game/ui/Dialog.h"

namespace stage {
class Sprite;
}
class ShareMenuDelegate;

// The dialog that shows a picture just taken: share it through the host's
// share sheet, or keep it for the photo wall, where it waits to be hung in a
// frame. Close and the back key dismiss it and tell the delegate.
class ShareMenu : public Dialog {
public:
    // A kept photo: the frame proportion 92 : 115 at 402 units wide.
    static constexpr float kKeptWidth = 402;
    static constexpr float kKeptHeight = 502.5f;

    static ShareMenu* create(stage::Sprite* image);
    ~ShareMenu() override;
    bool initWithImage(stage::Sprite* image);

    void close(stage::Ref* sender = nullptr);
    void share(stage::Ref* sender = nullptr);
    // Keeps the picture for the wall: its file is written off the frame and
    // filed in the store once whole (PhotoKeeps). False when it cannot start.
    bool toApp(stage::Ref* sender = nullptr);
    void hidden();

    void keyBackClicked() override { close(); }

    // The photo as it shows (its picture shrunk to the frame pixels it covers
    // once the menu stands still).
    stage::Sprite* getSharedImage() const { return sharedImage; }
    // The photo at its own size, as it was taken, for keeping or sharing; null
    // when its packed texels cannot be had back.
    stage::Sprite* fullPicture() const;
    size_t packedBytes() const { return packed.packedBytes(); }
    stage::Sprite* getFrame() const { return frame; }

    ShareMenuDelegate* delegate = nullptr;  // not owned
    bool showBannerOnClose = false;

private:
    void buildButtons();

    stage::Sprite* sharedImage = nullptr;
    PackedPicture packed;  // the photo's own texels while only its shown pixels are held
    stage::Sprite* frame = nullptr;
};
