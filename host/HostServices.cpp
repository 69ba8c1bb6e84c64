#include "host/HostServices.h"

#include <algorithm>
#include <ctime>
#include <map>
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
#include "host/HostToast.h"
#include "host/NetworkState.h"
#include "host/PictureShare.h"

namespace salon_host {

namespace hn = host_names;
using stage::HostArgs;
using stage::HostValue;

namespace {

// How long the camera shows its photo before it goes back to the game.
constexpr float kPhotoSeconds = 1.5f;

std::string field(const std::string& text, size_t index) {
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        start = text.find('|', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    return text.substr(start, text.find('|', start) - start);
}

void hostLog(const char* what, const std::string& text) {
    stage::log("salon: host: %s%s%s", what, text.empty() ? "" : " ", text.c_str());
}

}  // namespace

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
    gate_ = GrownUpGate::create(settings_.gateSeed ? settings_.gateSeed : std::random_device()());
    for (stage::Node* n : {static_cast<stage::Node*>(ads_), static_cast<stage::Node*>(toast_),
                           static_cast<stage::Node*>(dialog_), static_cast<stage::Node*>(gate_)}) {
        n->retain();
        overlay->addChild(n);
    }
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
    if (std::optional<std::string> answer = handle(HostCall::Text, {code, 0, arg})) return *answer;
    hostLog(stage::format("question %d is not one this host knows; answering \"\":", code).c_str(),
            arg);
    return {};
}

std::optional<std::string> HostServices::handle(HostCall call, const Request& request) {
    const HostActionRow* row = findHostAction(call, request.code);
    Handler handler = row ? handlerFor(row->action) : nullptr;
    if (!handler) return std::nullopt;
    return handler(*this, request);
}

// What this host does for each action of the table, one row per action.
HostServices::Handler HostServices::handlerFor(HostAction action) {
    using A = HostAction;
    using S = HostServices;
    using R = const Request&;
    auto moreGames = [](S&, R r) {
        hostLog(stage::format("more games, awards and parents' pages (action %d):", r.code).c_str(),
                r.arg);
        return std::string();
    };
    auto noMicrophone = [](S&, R) {
        hostLog("voice: nothing to stop (no microphone here)", "");
        return std::string();
    };
    auto recordNothing = [](S& s, R r) {
        hostLog("voice: no microphone here; answering with nothing recorded", "");
        s.thread_.answer(r.tag, "", r.code);
        return std::string();
    };
    auto bannerShown = [](S& s, R) {
        return std::string(s.ads_ && s.ads_->isBannerShown() ? "Y" : "N");
    };
    static const std::map<HostAction, Handler> rows = {
        // The game asks; nothing comes back.
        {A::OpenUrl,
         [](S& s, R r) {
             s.leaveGame("open an address", [url = r.arg] {
                 hostLog("would open the address (not opened here):", url);
             });
             return std::string();
         }},
        {A::SendEMail,
         [](S& s, R r) {
             s.leaveGame("send an e-mail",
                         [mail = r.arg] { hostLog("e-mail (not sent here):", mail); });
             return std::string();
         }},
        {A::SharePhoto,
         [](S& s, R r) {
             s.share(r.arg);
             return std::string();
         }},
        {A::ShowBanner,
         [](S& s, R r) {
             s.banner(r.arg, true);
             return std::string();
         }},
        {A::HideBanner,
         [](S& s, R r) {
             s.banner(r.arg, false);
             return std::string();
         }},
        {A::RemoveAds,
         [](S& s, R) {
             s.settings_.ads = false;
             if (s.ads_) s.ads_->hideBanner();
             hostLog("ads removed for this run", "");
             return std::string();
         }},
        {A::ConfirmExit,
         [](S& s, R) {
             s.confirmExit();
             return std::string();
         }},
        {A::AlbumNewFile,
         [](S& s, R r) {
             s.thread_.post([&s, path = r.arg] {
                 std::string why, added = s.folders_.addToAlbum(path, why);
                 if (added.empty()) return hostLog("album: cannot add the picture:", why);
                 hostLog("album: new picture", added);
             });
             return std::string();
         }},
        {A::AlbumChanged,
         [](S& s, R) {
             s.thread_.post([&s] {
                 hostLog("album changed:",
                         stage::format("%d pictures in %s", s.folders_.albumPictures(),
                                       s.folders_.album().c_str()));
             });
             return std::string();
         }},
        {A::ShowMoreGameButton, moreGames},
        {A::HideMoreGameButton, moreGames},
        {A::UpdateMoreGameData, moreGames},
        {A::SetMoreGameFolder, moreGames},
        {A::ShowMoreGameDialog, moreGames},
        {A::ShowAwardDialog, moreGames},
        {A::ShowForParentDialog, moreGames},
        {A::MoreGameClickCallback, moreGames},
        {A::RateClickCallback, moreGames},
        {A::AdParentControl, moreGames},
        {A::CheckRatingOnStartup,
         [](S&, R r) {
             hostLog("rating check at start-up:", r.arg);
             return std::string();
         }},
        {A::PromptForRating,
         [](S&, R r) {
             hostLog("rating prompt:", r.arg);
             return std::string();
         }},
        {A::Interstitial,
         [](S& s, R r) {
             s.interstitial("location " + r.arg);
             return std::string();
         }},
        {A::PrepareFullScreenAd,
         [](S&, R r) {
             hostLog("full-screen ad prepared:", r.arg);
             return std::string();
         }},
        {A::ShowFullScreenAd,
         [](S& s, R) {
             s.interstitial("full screen");
             return std::string();
         }},
        {A::AnalyticsEvent,
         [](S&, R r) {
             hostLog("analytics event:", r.arg);
             return std::string();
         }},
        {A::StopRecording, noMicrophone},
        {A::StopPlaying, noMicrophone},
        {A::ClearNotifications,
         [](S& s, R) {
             s.notifications_.clear();
             hostLog("local notifications cleared", "");
             return std::string();
         }},
        {A::AddNotification,
         [](S& s, R r) {
             if (!s.notifications_.add(r.arg, static_cast<double>(std::time(nullptr))))
                 hostLog("local notification refused (wants TEXT|SECONDS|FLAG|EXTRA):", r.arg);
             else
                 hostLog(
                     stage::format("local notification in %s s:", field(r.arg, 1).c_str()).c_str(),
                     field(r.arg, 0));
             return std::string();
         }},
        // The answer comes later, with the request's tag.
        {A::AskYesNo,
         [](S& s, R r) {
             s.askYesNo(r.tag, r.arg);
             return std::string();
         }},
        {A::ShowMessage,
         [](S& s, R r) {
             hostLog("toast:", r.arg);
             if (s.toast_) s.toast_->show(r.arg);
             return std::string();
         }},
        {A::Camera,
         [](S& s, R r) {
             s.camera(r.tag, r.arg);
             return std::string();
         }},
        {A::StartRecording, recordNothing},
        {A::PlayLastRecording, recordNothing},
        // Answered at once.
        {A::AlbumFolder, [](S& s, R) { return s.folders_.album(); }},
        {A::ListFolder,
         [](S&, R r) {
             size_t bar = r.arg.rfind('|');
             if (bar == std::string::npos) return HostFolders::listing(r.arg, "");
             return HostFolders::listing(r.arg.substr(0, bar), r.arg.substr(bar + 1));
         }},
        {A::BackPressed, [](S& s, R) { return std::string(s.backKey() ? "1" : "0"); }},
        {A::DeviceType, [](S&, R) { return std::string("Desktop"); }},
        {A::IsBannerVisible, bannerShown},
        {A::IsBannerReallyVisible, bannerShown},
        {A::TemporaryFolder, [](S& s, R) { return s.folders_.temporary(); }},
        {A::NetworkAvailable, [](S&, R) { return std::string(networkUp() ? "Y" : "N"); }},
        {A::StoreName, [](S&, R) { return std::string("desktop"); }},
        {A::Channel, [](S&, R) { return std::string("desktop"); }},
        {A::MoreGamesEnabled, [](S&, R) { return std::string("0"); }},
        {A::AdSize,
         [](S& s, R r) {
             const stage::Size banner = AdPlaceholders::bannerPixels();
             if (!s.adsShown() || r.arg != "5") return std::string("{0,0}");
             return stage::format("{%d,%d}", static_cast<int>(banner.width),
                                  static_cast<int>(banner.height));
         }},
        {A::NativeVersion, [](S&, R) { return std::string("Y"); }},
    };
    auto it = rows.find(action);
    return it == rows.end() ? nullptr : it->second;
}

void HostServices::askYesNo(int tag, const std::string& question) {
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
        if (yes) thread_.answer(0, "", hostCode(HostAction::Quit));
    };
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
    const std::string photo = folders_.temporary() + stage::format("camera-%d.png", ++photos_);
    hostLog("camera: taking a photo of", picture);
    thread_.post([this, tag, picture, photo] {
        std::string why;
        if (!camera_.compose(picture, photo, why)) return hostLog("camera: no photo:", why);
        hostLog("camera: photo", photo);
        onMainThread([this, tag, photo] { showPhoto(tag, photo); });
    });
}

// As a phone's camera shows the photo it took before it goes back to the
// game: the photo over the game for a moment, then the answer.
void HostServices::showPhoto(int tag, const std::string& photo) {
    auto answer = [this, tag, photo] { thread_.answer(tag, photo, hostCode(HostAction::Camera)); };
    stage::Texture2D* texture = stage::TextureCache::getInstance()->addImage(photo);
    if (!overlay_ || !texture) return answer();
    stage::Director* d = stage::Director::getInstance();
    const stage::Size vs = d->getVisibleSize();
    auto* sprite = stage::Sprite::createWithTexture(texture);
    const stage::Size size = sprite->getContentSize();
    sprite->setScale(std::min(vs.width * 0.8f / size.width, vs.height * 0.7f / size.height));
    auto* frame = stage::LayerColor::create(stage::Color4B{255, 255, 255, 255},
                                            size.width * sprite->getScale() + 24,
                                            size.height * sprite->getScale() + 24);
    auto* node = stage::Node::create();
    const stage::Point c = d->getVisibleOrigin() + stage::Point{vs.width / 2, vs.height / 2};
    frame->setPosition(
        c - stage::Point{frame->getContentSize().width / 2, frame->getContentSize().height / 2});
    sprite->setPosition(c);
    node->addChild(frame);
    node->addChild(sprite);
    overlay_->addChild(node, -1);
    node->runAction(stage::Sequence::create(stage::DelayTime::create(kPhotoSeconds),
                                            stage::CallFunc::create([answer] { answer(); }),
                                            stage::RemoveSelf::create()));
    // The next photo under the same name must be read again.
    stage::TextureCache::getInstance()->removeTextureForKey(photo);
}

void HostServices::onMainThread(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mainMutex_);
    mainWork_.push_back(std::move(work));
}

void HostServices::update() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(mainMutex_);
        work.swap(mainWork_);
    }
    for (auto& w : work) w();
}

void HostServices::share(const std::string& arg) {
    const std::string picture = field(arg, 1);
    leaveGame("share a picture", [this, picture] { sharePicture(picture, folders_, thread_); });
}

void HostServices::leaveGame(const std::string& what, std::function<void()> go) {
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
    jstring off =
        Java_zk_utils_ZKUtils_javaActionRetString(&env, nullptr, hostCode(HostAction::AdsOff));
    return std::string_view(stage::NativeEnv::chars(off) ? stage::NativeEnv::chars(off) : "") !=
           "1";
}

void HostServices::banner(const std::string& arg, bool show) {
    if (!show) {
        if (ads_) ads_->hideBanner();
        return;
    }
    if (!adsShown())
        return hostLog("banner not shown (no advertising; --ads shows placeholders)", "");
    // "type,x,y,w,h,unit,width,height": y -1 is the top.
    int y = -1;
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
