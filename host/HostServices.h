#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HostMethods.h"
#include "game/bridge/HostActions.h"
#include "host/AnswerThread.h"
#include "host/CameraComposer.h"
#include "host/HostFolders.h"
#include "host/LocalNotifications.h"
#include "host/Script.h"

namespace stage {
class Node;
}

namespace salon_host {

class AdPlaceholders;
class GrownUpGate;
class HostDialog;
class HostToast;

// The phone's host application as the game's bridge sees it: the host
// methods of "zk/utils/ZKUtils" (the three action calls) and
// "com/vemlo/BaseActivity" (the picture path), answering every action of the
// one table (game/bridge/HostActions.h) as a phone would. Dialogs, toasts and ad placeholders are
// drawn over the game; answers that come later go through the game's callback
// entry point from the host's own thread. docs/host.md lists every code.
class HostServices {
public:
    struct Settings {
        bool ads = false;           // --ads: behave as an ad network would
        std::string cameraPicture;  // --camera-picture FILE: the camera's backdrop
        std::string writable;       // the writable folder, ending in '/'
        // Whether a dialog waits for its answer (a tap, or a script step);
        // otherwise it is answered at once with yes, as headless runs need.
        bool dialogsWait = true;
        // A monkey plays: the exit confirmation is answered no at once, so
        // that it plays every event it was asked for.
        bool keepPlaying = false;
        // Whether the grown-ups' gate waits for an answer; otherwise what it
        // guards is declined at once (headless, with nobody to answer).
        bool gatesWait = true;
        // The gate's questions; 0 takes a seed from the system's random device.
        uint32_t gateSeed = 0;
    };

    explicit HostServices(Settings settings);
    ~HostServices();
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    // Registers the host methods, asks the game whether it has switched
    // advertising off, lists the kept local notifications. `overlay` gets the
    // dialogs, toasts and ad placeholders (drawn over the game).
    void install(stage::Node* overlay);
    // Unregisters, and ends the host's thread after the answers it still has.
    void uninstall();

    // Answers the dialog that is up, as its buttons would; false when none is.
    bool answerDialog(bool yes);
    bool isDialogShowing() const;
    // Answers the grown-ups' gate that is up: the right product or a wrong
    // one typed on its pad, or "Not now"; false when none is.
    bool answerGate(GateReply reply);
    bool isGateShowing() const;
    // Requests that got through the gate since the start.
    long gatePasses() const;
    // The phone's back key closes the grown-ups' gate, a host dialog (no) or
    // an ad card first;
    // true when it did.
    bool backKey();
    // Where the game renders pictures for the camera and the share sheet.
    std::string picturePath() const { return folders_.shotPath(); }
    // Waits until the host's thread has sent everything asked of it so far.
    void drain() { thread_.drain(); }
    // Main thread, every frame: shows what the host's thread has made for
    // the screen (the camera's photo).
    void update();

    // Whether this host has a row for the action (every one the game sends).
    static bool handles(HostAction action) { return handlerFor(action) != nullptr; }

    // The three action calls, as the game reaches them through the registry.
    void actionVoid(int code, const std::string& arg);
    void actionCallback(int code, int tag, const std::string& arg);
    std::string actionString(int code, const std::string& arg);

private:
    struct Request {
        int code;
        int tag;
        std::string arg;
    };
    using Handler = std::string (*)(HostServices&, const Request&);
    // The row of the action table this call and code name, and what this
    // host does for it; null for an action it has no answer for.
    static Handler handlerFor(HostAction action);
    // The handler's answer ("" for actions without one), or nothing when
    // no row of the table names the code on this call.
    std::optional<std::string> handle(HostCall call, const Request& request);
    void askYesNo(int tag, const std::string& question);
    void confirmExit();
    void camera(int tag, const std::string& arg);
    void share(const std::string& arg);
    // Everything that leaves the game goes through here: `go` runs only
    // after a grown-up has answered the gate.
    void leaveGame(const std::string& what, std::function<void()> go);
    void banner(const std::string& arg, bool show);
    void interstitial(const std::string& where);
    bool adsShown() const;
    // From the host's thread: `work` runs on the main thread at its next update.
    void onMainThread(std::function<void()> work);
    void showPhoto(int tag, const std::string& photo);

    Settings settings_;
    HostFolders folders_;
    LocalNotifications notifications_;
    CameraComposer camera_;
    AnswerThread thread_;
    HostDialog* dialog_ = nullptr;   // retained
    GrownUpGate* gate_ = nullptr;    // retained
    HostToast* toast_ = nullptr;     // retained
    AdPlaceholders* ads_ = nullptr;  // retained
    std::mutex mainMutex_;
    std::vector<std::function<void()>> mainWork_;
    stage::Node* overlay_ = nullptr;  // retained
    bool installed_ = false;
    int photos_ = 0;
};

}  // namespace salon_host
