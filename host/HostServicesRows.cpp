// HostServices: what this host does for each action of the one table
// (game/bridge/HostActions.h), one row per action.
#include <ctime>
#include <map>

#include "engine/base/StringFormat.h"
#include "host/AdPlaceholders.h"
#include "host/HostServices.h"
#include "host/HostText.h"
#include "host/HostToast.h"
#include "host/NetworkState.h"

namespace salon_host {

// Looks the action up in one table of plain function pointers. The lambdas can become pointers
// only because they capture nothing, so a handler gets all its state through the HostServices and
// Request passed in. An action without a row gives null, which handles() reports as false.
HostServices::Handler HostServices::handlerFor(HostAction action) {
    using A = HostAction;
    using S = HostServices;
    using R = const Request&;
    // Shared by ten rows, so the code in the log line is what tells these actions apart.
    auto moreGames = [](S&, R r) {
        hostLog(stage::format("more games, awards and parents' pages (action %d):", r.code).c_str(),
                r.arg);
        return std::string();
    };
    auto noMicrophone = [](S&, R) {
        hostLog("voice: nothing to stop (no microphone here)", "");
        return std::string();
    };
    // The empty string returned here is not the answer. That goes through the host's thread with
    // the request's tag and code, so the game gets an empty recording for its request and is not
    // left waiting.
    auto recordNothing = [](S& s, R r) {
        hostLog("voice: no microphone here; answering with nothing recorded", "");
        s.thread_.answer(r.tag, "", r.code);
        return std::string();
    };
    // Before the placeholders exist ads_ is null, and that counts as no banner.
    auto bannerShown = [](S& s, R) {
        return std::string(s.ads_ && s.ads_->isBannerShown() ? "Y" : "N");
    };
    // Built on the first call and only read afterwards, so one table serves every HostServices
    // object.
    static const std::map<HostAction, Handler> rows = {
        // The game asks; nothing comes back.
        {A::OpenUrl,
         [](S& s, R r) {
             // The address is copied into the lambda because the gate may be answered long after
             // this handler has returned, when the request may be gone.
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
             // Changes only this object's copy of the settings. Nothing is written to disk here,
             // so the change ends with the object.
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
             // The path is copied because the work runs later on the host's thread. The host
             // itself is captured by reference, so it must outlive everything posted to that
             // thread.
             s.thread_.post([&s, path = r.arg] {
                 // The order of the two declarations matters: why must already be constructed when
                 // addToAlbum gets it to fill in. An empty result means failure.
                 std::string why, added = s.folders_.addToAlbum(path, why);
                 if (added.empty()) return hostLog("album: cannot add the picture:", why);
                 hostLog("album: new picture", added);
             });
             return std::string();
         }},
        {A::AlbumChanged,
         [](S& s, R) {
             // Counting on the thread that also adds the pictures keeps this folder work off the
             // caller's thread.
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
             // The current time in seconds since the epoch is passed as the starting point for the
             // delay. An accepted "Come back|3600|1|x" is logged as "local notification in 3600 s:
             // Come back", from fields 1 and 0.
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
             // Returns at once with an empty string. The tag is handed on so that the later yes or
             // no can be matched to this question.
             s.askYesNo(r.tag, r.arg);
             return std::string();
         }},
        {A::ShowMessage,
         [](S& s, R r) {
             hostLog("toast:", r.arg);
             // The message is logged even when there is no toast to show it, as before install.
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
             // Splits at the last bar, so a folder name may itself contain one: "/a|b|png" lists
             // "/a|b" with "png". Without a bar the whole argument is the folder and the second
             // part is empty.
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
             // A size is given only while ads are shown and the argument is exactly "5"; every
             // other request gets a zero size in the same braces format.
             if (!s.adsShown() || r.arg != "5") return std::string("{0,0}");
             // The casts are needed because %d takes an int, and they drop any fraction: 90.7 is
             // sent as 90.
             return stage::format("{%d,%d}", static_cast<int>(banner.width),
                                  static_cast<int>(banner.height));
         }},
        {A::NativeVersion, [](S&, R) { return std::string("Y"); }},
    };
    auto it = rows.find(action);
    // Callers must check for null before calling the result.
    return it == rows.end() ? nullptr : it->second;
}

}  // namespace salon_host
