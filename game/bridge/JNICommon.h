#pragma once

class CameraCallBackObject;

namespace stage {
class Sprite;
}

// The game-facing side of the platform services: the scenes call these.
class JNICommon {
public:
    // An interstitial at a moment of the game; the moment is not sent.
    static void showInterstitial(int moment);
    // Banner on and off; each sends one request and posts one
    // "ADMOB_NOTIFICATION" per change of state.
    static void showAdmob();
    static void hiddenAdmob();
    static bool isAdmobShown() { return s_bannerShown; }
    // The banner's height in design units, less the part of it that lies in
    // the screen's letterbox margin.
    static float getAdomHeight();

    // The picture of `sprite` to the host's camera, or to its share sheet. The
    // file is written off the frame and the host is asked on the next one, once
    // the file is whole (HostPictures). False when the host gives no picture
    // path or the write cannot start; a write that fails later asks nothing.
    static bool showCamera(stage::Sprite* sprite);
    static bool shareByActivityView(stage::Sprite* sprite);

    static void saveToAppSucess();
    // Asks the host to confirm quitting; it answers with action 16.
    static void exitAppConfirm();

    // Buttons of the home scene, the info dialog, the in-play menu and the share
    // menu that do nothing here beyond their own sound and animation.
    static void showMoreGameButton() {}
    static void hideMoreGameButton() {}
    static void showMoreGameDialog() {}
    static void showAwardDialog() {}
    static void showForParentsDialog() {}
    static void showRateDialog() {}
    static void saveAlbum() {}
    static void sendMail() {}
    static void sendContest() {}
    static void gotoLikeUs() {}
    static void sendContact() {}
    static void resetAlert() {}

private:
    static bool s_bannerShown;
    static CameraCallBackObject* s_camera;  // made on the first camera request, kept
};
