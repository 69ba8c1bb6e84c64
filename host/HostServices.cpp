/*
 * Answers the calls the game makes to its phone. install registers four methods; three of them
 * carry an action code, which handle looks up and passes to that action's handler, and the fourth
 * returns the shot path. Replies that come later go back through thread_ with the caller's tag and
 * the action's code. Camera work is posted to thread_ and returns through a locked queue that
 * update() empties, because nodes and textures are handled there. The dialog, gate, toast and ads
 * live under one overlay node from install to uninstall.
 */
#include "host/HostServices.h"

#include <algorithm>
#include <ctime>
#include <random>
#include <string_view>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/platform/NativeInterface.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/HostActions.h"
#include "game/bridge/HostNames.h"
#include "game/bridge/NativeEntryPoints.h"
#include "host/AdPlaceholders.h"
#include "host/GrownUpGate.h"
#include "host/HostDialog.h"
#include "host/HostText.h"
#include "host/HostToast.h"
#include "host/PictureShare.h"

namespace salon_host {

namespace hn = host_names;
using stage::HostArgs;
using stage::HostValue;

namespace {

// How long the camera shows its photo before it goes back to the game.
constexpr float kPhotoSeconds = 1.5f;

}  // namespace

// folders_, notifications_ and camera_ are built from settings_, so settings_ has to stay declared
// before them in the class: members are initialised in declaration order, whatever the order of
// this list.
HostServices::HostServices(Settings settings)
    : settings_(std::move(settings)),
      folders_(settings_.writable),
      notifications_(settings_.writable + "local-notifications.json"),
      camera_(settings_.cameraPicture) {}

HostServices::~HostServices() {
    uninstall();
}

void HostServices::install(stage::Node* overlay) {
    overlay_ = overlay;
    overlay_->retain();  // an ending Director lets go of the node over the game
    dialog_ = HostDialog::create();
    toast_ = HostToast::create();
    ads_ = AdPlaceholders::create();
    // A seed of 0 asks for a random one; any other value makes the gate's questions repeatable.
    gate_ = GrownUpGate::create(settings_.gateSeed ? settings_.gateSeed : std::random_device()());
    for (stage::Node* n : {static_cast<stage::Node*>(ads_), static_cast<stage::Node*>(toast_),
                           static_cast<stage::Node*>(dialog_), static_cast<stage::Node*>(gate_)}) {
        // A hold of our own besides the overlay's, so the pointers stay valid when uninstall
        // clears the overlay's children; drop() there gives it back.
        n->retain();
        overlay->addChild(n);
    }
    // The registered functions capture `this`, so they must be removed before this object goes;
    // the destructor sees to that through uninstall.
    stage::HostMethods::add(hn::kUtilsClass, hn::kActionVoid, hn::kActionVoidSig,
                            [this](const HostArgs& a) {
                                actionVoid(a[0].asInt(), a[1].asText());
                                return HostValue();
                            });
    stage::HostMethods::add(hn::kUtilsClass, hn::kActionVoidCallback, hn::kActionVoidCallbackSig,
                            [this](const HostArgs& a) {
                                actionCallback(a[0].asInt(), a[1].asInt(), a[2].asText());
                                return HostValue();
                            });
    stage::HostMethods::add(
        hn::kUtilsClass, hn::kActionRetString, hn::kActionRetStringSig,
        [this](const HostArgs& a) { return HostValue(actionString(a[0].asInt(), a[1].asText())); });
    stage::HostMethods::add(hn::kActivityClass, hn::kShotTempPath, hn::kShotTempPathSig,
                            [this](const HostArgs&) { return HostValue(folders_.shotPath()); });
    installed_ = true;

    auto kept = notifications_.describe(static_cast<double>(std::time(nullptr)));
    if (!kept.empty())
        stage::log("salon: host: %zu local notifications kept in %slocal-notifications.json:",
                   kept.size(), settings_.writable.c_str());
    for (const auto& line : kept) hostLog("  notification", line);
}

// Undoes install in an order that matters: first no new calls from the game, then no more
// background work, and the nodes last. The flag and the nulled pointers make a second call
// harmless, as happens when the destructor follows an explicit uninstall.
void HostServices::uninstall() {
    if (installed_) {
        stage::HostMethods::remove(hn::kUtilsClass, hn::kActionVoid, hn::kActionVoidSig);
        stage::HostMethods::remove(hn::kUtilsClass, hn::kActionVoidCallback,
                                   hn::kActionVoidCallbackSig);
        stage::HostMethods::remove(hn::kUtilsClass, hn::kActionRetString, hn::kActionRetStringSig);
        stage::HostMethods::remove(hn::kActivityClass, hn::kShotTempPath, hn::kShotTempPathSig);
        installed_ = false;
    }
    thread_.stop();
    // Takes the pointer by reference so that the member itself becomes null, which the null tests
    // in the other methods rely on.
    auto drop = [](auto*& node) {
        if (!node) return;
        node->removeFromParent();
        node->release();
        node = nullptr;
    };
    if (overlay_) {
        overlay_->removeAllChildren();  // a photo still up, too
        overlay_->release();
        overlay_ = nullptr;
    }
    drop(dialog_);
    drop(gate_);
    drop(toast_);
    drop(ads_);
}

bool HostServices::answerDialog(bool yes) {
    return dialog_ && dialog_->answer(yes);
}

bool HostServices::isDialogShowing() const {
    return dialog_ && dialog_->isShowing();
}

bool HostServices::answerGate(GateReply reply) {
    if (!gate_ || !gate_->isShowing()) return false;
    // Cancel goes in as a key press, while Right and the remaining reply give the gate a right or
    // a wrong answer directly.
    if (reply == GateReply::Cancel)
        gate_->press(GateQuestion::Key::Cancel);
    else
        gate_->answer(reply == GateReply::Right);
    return true;
}

bool HostServices::isGateShowing() const {
    return gate_ && gate_->isShowing();
}

long HostServices::gatePasses() const {
    return gate_ ? gate_->passes() : 0;
}

// Tries the gate first, then a full-screen ad, then the dialog, and stops at the first one that is
// up, so one press closes one thing. A dialog with a single OK button takes the key as OK. False
// means nothing was up and the key is still the caller's to handle.
bool HostServices::backKey() {
    if (answerGate(GateReply::Cancel)) return true;
    if (ads_ && ads_->isInterstitialShown()) {
        ads_->closeInterstitial();
        return true;
    }
    return answerDialog(false);
}

// --- the three calls -----------------------------------------------------------------

void HostServices::actionVoid(int code, const std::string& arg) {
    if (handle(HostCall::Void, {code, 0, arg})) return;
    hostLog(stage::format("action %d is not one this host knows; ignored:", code).c_str(), arg);
}

void HostServices::actionCallback(int code, int tag, const std::string& arg) {
    if (handle(HostCall::Callback, {code, tag, arg})) return;
    hostLog(
        stage::format("action %d (tag %d) is not one this host knows; ignored:", code, tag).c_str(),
        arg);
}

std::string HostServices::actionString(int code, const std::string& arg) {
    // The optional separates a known question whose answer is "" from an unknown one; the latter
    // is logged before "" is returned.
    if (std::optional<std::string> answer = handle(HostCall::Text, {code, 0, arg})) return *answer;
    hostLog(stage::format("question %d is not one this host knows; answering \"\":", code).c_str(),
            arg);
    return {};
}

// Gives nullopt both for a code not listed under this kind of call and for a listed action without
// a handler. The kind is part of the lookup, so a code is matched within its own kind of call.
std::optional<std::string> HostServices::handle(HostCall call, const Request& request) {
    const HostActionRow* row = findHostAction(call, request.code);
    Handler handler = row ? handlerFor(row->action) : nullptr;
    if (!handler) return std::nullopt;
    return handler(*this, request);
}

void HostServices::askYesNo(int tag, const std::string& question) {
    // The tag is copied into the reply because the dialog may be answered many frames later. The
    // automatic answer below uses the same function, so the game receives it by the same route.
    auto reply = [this, tag](bool yes) {
        thread_.answer(tag, yes ? "1" : "0", hostCode(HostAction::AskYesNo));
    };
    hostLog("question:", question);
    if (!settings_.dialogsWait) {
        hostLog("question answered yes (headless default)", "");
        return reply(true);
    }
    dialog_->ask("Tiara Salon", question, "Yes", "No", reply);
}

// --- what the answers do -----------------------------------------------------------------

void HostServices::confirmExit() {
    auto reply = [this](bool yes) {
        hostLog(yes ? "exit confirmed" : "exit cancelled", "");
        // Yes sends the Quit code with tag 0; No sends the game nothing.
        if (yes) thread_.answer(0, "", hostCode(HostAction::Quit));
    };
    // Must come before the dialogsWait test, whose default of yes would end a monkey's run at its
    // first exit question.
    if (settings_.keepPlaying) {
        hostLog("exit confirmation answered no (the monkey plays on)", "");
        return reply(false);
    }
    if (!settings_.dialogsWait) {
        hostLog("exit confirmation answered yes (headless default)", "");
        return reply(true);
    }
    hostLog("exit confirmation shown", "");
    dialog_->ask("Leave the salon?", "The princess will wait for you.", "Yes", "No", reply);
}

void HostServices::camera(int tag, const std::string& arg) {
    const std::string picture = field(arg, 0);
    // The counter gives each photo its own file, camera-1.png, camera-2.png and so on. The name is
    // fixed before the work is posted, so photos_ is not touched from the posted job.
    const std::string photo = folders_.temporary() + stage::format("camera-%d.png", ++photos_);
    hostLog("camera: taking a photo of", picture);
    thread_.post([this, tag, picture, photo] {
        std::string why;
        // A photo that cannot be composed ends here with its reason in the log, and no answer is
        // sent for the tag.
        if (!camera_.compose(picture, photo, why)) return hostLog("camera: no photo:", why);
        hostLog("camera: photo", photo);
        onMainThread([this, tag, photo] { showPhoto(tag, photo); });
    });
}

// As a phone's camera shows the photo it took before it goes back to the
// game: the photo over the game for a moment, then the answer.
void HostServices::showPhoto(int tag, const std::string& photo) {
    // Captures copies, since the action below calls it after this function has returned.
    auto answer = [this, tag, photo] { thread_.answer(tag, photo, hostCode(HostAction::Camera)); };
    stage::Texture2D* texture = stage::TextureCache::getInstance()->addImage(photo);
    // Without an overlay or a readable picture there is nothing to show, so the game gets its
    // answer at once instead of waiting for one.
    if (!overlay_ || !texture) return answer();
    stage::Director* d = stage::Director::getInstance();
    const stage::Size vs = d->getVisibleSize();
    auto* sprite = stage::Sprite::createWithTexture(texture);
    const stage::Size size = sprite->getContentSize();
    // Fits the photo into 80% of the visible width and 70% of the height, keeping its shape. In a
    // 768x1152 view a 1024x1024 photo gets the smaller of 0.6 and 0.7875, so it is 614.4 wide, and
    // the white frame adds 12 units on each side. A small photo is enlarged by the same rule.
    sprite->setScale(std::min(vs.width * 0.8f / size.width, vs.height * 0.7f / size.height));
    auto* frame = stage::LayerColor::create(stage::Color4B{255, 255, 255, 255},
                                            size.width * sprite->getScale() + 24,
                                            size.height * sprite->getScale() + 24);
    auto* node = stage::Node::create();
    const stage::Point c = d->getVisibleOrigin() + stage::Point{vs.width / 2, vs.height / 2};
    // A colour layer is placed by its lower left corner and the sprite by its centre, hence the
    // shift by half the frame's size.
    frame->setPosition(
        c - stage::Point{frame->getContentSize().width / 2, frame->getContentSize().height / 2});
    sprite->setPosition(c);
    node->addChild(frame);
    node->addChild(sprite);
    // Order -1 keeps the photo beneath overlay children of order 0, so a dialog can still show
    // above it.
    overlay_->addChild(node, -1);
    node->runAction(stage::Sequence::create(stage::DelayTime::create(kPhotoSeconds),
                                            stage::CallFunc::create([answer] { answer(); }),
                                            stage::RemoveSelf::create()));
    // The next photo under the same name must be read again.
    stage::TextureCache::getInstance()->removeTextureForKey(photo);
}

// Callable from any thread; the work waits for the next update().
void HostServices::onMainThread(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mainMutex_);
    mainWork_.push_back(std::move(work));
}

void HostServices::update() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(mainMutex_);
        // Taken out under the lock but run after it is released. A job may therefore call
        // onMainThread again without locking the mutex twice; what it adds runs at the next
        // update().
        work.swap(mainWork_);
    }
    for (auto& w : work) w();
}

void HostServices::share(const std::string& arg) {
    const std::string picture = field(arg, 1);
    // The picture's path is copied into the action, which runs if and when the gate is passed.
    leaveGame("share a picture", [this, picture] { sharePicture(picture, folders_, thread_); });
}

void HostServices::leaveGame(const std::string& what, std::function<void()> go) {
    // With nobody to answer, the action is dropped. This is the opposite of the dialogs, which
    // assume yes when nobody waits on them: leaving the game needs a real pass.
    if (!settings_.gatesWait || !gate_) {
        hostLog("grown-ups' gate: nobody to answer it here, so nothing done:", what);
        return;
    }
    gate_->ask(what, std::move(go));
}

bool HostServices::adsShown() const {
    if (!settings_.ads) return false;
    // As a phone's host would, it asks the game before showing any.
    stage::NativeEnv env;
    // Asked afresh at each call, so a change in the game's answer takes effect with the next
    // banner or interstitial. The reply "1" means advertising is off; anything else, a null string
    // included, lets the placeholders show.
    jstring off =
        Java_zk_utils_ZKUtils_javaActionRetString(&env, nullptr, hostCode(HostAction::AdsOff));
    return std::string_view(stage::NativeEnv::chars(off) ? stage::NativeEnv::chars(off) : "") !=
           "1";
}

void HostServices::banner(const std::string& arg, bool show) {
    // Hiding skips the adsShown test, so a banner already up can be taken down after the game has
    // turned advertising off.
    if (!show) {
        if (ads_) ads_->hideBanner();
        return;
    }
    if (!adsShown())
        return hostLog("banner not shown (no advertising; --ads shows placeholders)", "");
    // "type,x,y,w,h,unit,width,height": y -1 is the top.
    int y = -1;
    // Finds the second comma and reads the number after it. In "banner,0,40,320,50" the commas are
    // at 6 and 8, and atoi reads 40 and stops at the next comma. With fewer than two commas y
    // stays -1, the top.
    size_t c1 = arg.find(','), c2 = c1 == std::string::npos ? c1 : arg.find(',', c1 + 1);
    if (c2 != std::string::npos) y = std::atoi(arg.c_str() + c2 + 1);
    ads_->showBanner(y);
    hostLog("banner placeholder shown:", arg);
}

void HostServices::interstitial(const std::string& where) {
    if (!adsShown())
        return hostLog(("interstitial not shown (no advertising): " + where).c_str(), "");
    hostLog(("interstitial placeholder shown: " + where).c_str(), "");
    ads_->showInterstitial(where, [] { hostLog("interstitial closed", ""); });
}

}  // namespace salon_host
