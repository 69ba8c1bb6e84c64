#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Every action the game and its host exchange, named once: the game's calls,
// the desktop host's handlers, the documentation and the tests all read this
// table, so an action's code is written in one place only.

// Which way an action travels and on which call.
enum class HostCall {
    Void,      // cpp_actionvoid: the game asks, no answer
    Callback,  // cpp_actionvoid_callback: the answer comes later, with the request's tag
    Text,      // cpp_action_retstring: answered at once with a text
    ToGame,    // the host's answer entry point, with this action (the host starts it)
    AskGame,   // the host asks the game (javaActionRetString)
};

enum class HostAction {
    OpenUrl,
    SendEMail,
    AskYesNo,
    AlbumFolder,
    ShowMessage,
    SharePhoto,
    ShowBanner,
    HideBanner,
    ConfirmExit,
    AlbumNewFile,
    ShowMoreGameButton,
    HideMoreGameButton,
    UpdateMoreGameData,
    CheckRatingOnStartup,
    PromptForRating,
    SetMoreGameFolder,
    ShowMoreGameDialog,
    ListFolder,
    ShowAwardDialog,
    Camera,
    Interstitial,
    BackPressed,
    DeviceType,
    AlbumChanged,
    RemoveAds,
    IsBannerVisible,
    TemporaryFolder,
    PrepareFullScreenAd,
    ShowFullScreenAd,
    AnalyticsEvent,
    StartRecording,
    StopRecording,
    PlayLastRecording,
    StopPlaying,
    ClearNotifications,
    AddNotification,
    IsBannerReallyVisible,
    ShowForParentDialog,
    NetworkAvailable,
    StoreName,
    MoreGamesEnabled,
    MoreGameClickCallback,
    RateClickCallback,
    AdParentControl,
    AdSize,
    Channel,
    NativeVersion,
    // From the host to the game.
    Quit,
    PauseAudio,
    ResumeAudio,
    RestoreAudio,
    Notification,
    AdsOff,
    kCount
};

struct HostActionRow {
    HostAction action;
    std::string_view name;  // the game's operation that sends it
    int code;
    HostCall call;
    std::string_view argument;  // the text sent with it
    std::string_view answer;    // what comes back; empty for none
};

inline constexpr std::array<HostActionRow, static_cast<size_t>(HostAction::kCount)> kHostActions{{
    {HostAction::OpenUrl, "openURL", 1, HostCall::Void, "the address", ""},
    {HostAction::SendEMail, "sendEMail", 2, HostCall::Void, "t1|t2|t3|t4", ""},
    {HostAction::AskYesNo, "showMessageYesNo", 3, HostCall::Callback, "the question",
     "later, with the tag: \"1\" yes, \"0\" no"},
    {HostAction::AlbumFolder, "albumFolder", 5, HostCall::Text, "the album's name",
     "the album folder"},
    {HostAction::ShowMessage, "showMessage", 7, HostCall::Callback, "the text (tag -1)", ""},
    {HostAction::SharePhoto, "facebookUploadPhoto", 8, HostCall::Void, "t3|path|t2", ""},
    {HostAction::ShowBanner, "showAds", 12, HostCall::Void, "type,x,y,w,h,unit,width,height", ""},
    {HostAction::HideBanner, "hideAds", 13, HostCall::Void, "", ""},
    {HostAction::ConfirmExit, "exitAppConfirm", 16, HostCall::Void, "", "later, on yes: action 16"},
    {HostAction::AlbumNewFile, "albumNewFile", 17, HostCall::Void, "the file's path", ""},
    {HostAction::ShowMoreGameButton, "showMoreGameButton", 19, HostCall::Void, "x,y,w,h,type,t1,t2",
     ""},
    {HostAction::HideMoreGameButton, "hideMoreGameButton", 20, HostCall::Void, "", ""},
    {HostAction::UpdateMoreGameData, "updateMoreGameData", 21, HostCall::Void, "t1,flag,t2", ""},
    {HostAction::CheckRatingOnStartup, "checkRatingOnStartup", 22, HostCall::Void, "t1,t2,t3,flag",
     ""},
    {HostAction::PromptForRating, "promptForRating", 23, HostCall::Void, "t1,t2,t3,flag", ""},
    {HostAction::SetMoreGameFolder, "setMoreGameFolder", 24, HostCall::Void, "the folder", ""},
    {HostAction::ShowMoreGameDialog, "showMoreGameDialog", 25, HostCall::Void, "t1,t2", ""},
    {HostAction::ListFolder, "getFolderFiles", 28, HostCall::Text, "folder|suffix",
     "names, each followed by |"},
    {HostAction::ShowAwardDialog, "showAwardDialog", 29, HostCall::Void, "t1|t2", ""},
    {HostAction::Camera, "showARCamera", 30, HostCall::Callback, "path|f1|f2|f3|f4|f5|text",
     "later, with the tag: the photo's path, action 30"},
    {HostAction::Interstitial, "showChartboost", 31, HostCall::Void, "the location", ""},
    {HostAction::BackPressed, "backPressed", 32, HostCall::Text, "", "\"1\" when the host used it"},
    {HostAction::DeviceType, "getDeviceType", 33, HostCall::Text, "", "the device type"},
    {HostAction::AlbumChanged, "albumChanged", 34, HostCall::Void, "", ""},
    {HostAction::RemoveAds, "removeAds", 35, HostCall::Void, "", ""},
    {HostAction::IsBannerVisible, "isAdsVisible", 36, HostCall::Text, "", "\"Y\" or \"N\""},
    {HostAction::TemporaryFolder, "getTemporaryFolderPath", 40, HostCall::Text, "",
     "the temporary folder"},
    {HostAction::PrepareFullScreenAd, "prepareAdsFullScreen", 41, HostCall::Void, "the id", ""},
    {HostAction::ShowFullScreenAd, "showAdsFullScreen", 42, HostCall::Void, "", ""},
    {HostAction::AnalyticsEvent, "umengEvent", 43, HostCall::Void, "name,value,...", ""},
    {HostAction::StartRecording, "talkingStartRecord", 45, HostCall::Callback, "a,b,c,flag,d",
     "later, with the tag: the recording"},
    {HostAction::StopRecording, "talkingStopRecord", 46, HostCall::Void, "", ""},
    {HostAction::PlayLastRecording, "talkingStartPlayLast", 47, HostCall::Callback, "x",
     "later, with the tag"},
    {HostAction::StopPlaying, "talkingStopPlaying", 48, HostCall::Void, "flag", ""},
    {HostAction::ClearNotifications, "clearAllLocalNotifications", 49, HostCall::Void, "", ""},
    {HostAction::AddNotification, "addLocalNotification", 50, HostCall::Void,
     "text|seconds|flag|extra", ""},
    {HostAction::IsBannerReallyVisible, "isAdsReallyVisible", 57, HostCall::Text, "",
     "\"Y\" or \"N\""},
    {HostAction::ShowForParentDialog, "showForParentDialog", 63, HostCall::Void, "t1|t2", ""},
    {HostAction::NetworkAvailable, "isNetworkAvailable", 64, HostCall::Text, "", "\"Y\" or \"N\""},
    {HostAction::StoreName, "getPlatformStoreName", 78, HostCall::Text, "", "the store's name"},
    {HostAction::MoreGamesEnabled, "isMoreGameEnabled", 79, HostCall::Text, "", "\"0\" for no"},
    {HostAction::MoreGameClickCallback, "setMoreGameDialogClickCallbackEnabled", 83, HostCall::Void,
     "flag", ""},
    {HostAction::RateClickCallback, "setRateClickCallbackEnabled", 86, HostCall::Void, "flag", ""},
    {HostAction::AdParentControl, "setChartboostParentControlEnabled", 97, HostCall::Void, "", ""},
    {HostAction::AdSize, "getAdsSize", 102, HostCall::Text, "the banner type", "{w,h} in pixels"},
    {HostAction::Channel, "getVemloChannel", 126, HostCall::Text, "", "the channel"},
    {HostAction::NativeVersion, "setVemloNativeAndroidVersion", 136, HostCall::Text, "the version",
     "\"Y\" when the host has it"},
    {HostAction::Quit, "quit", 16, HostCall::ToGame, "", ""},
    {HostAction::PauseAudio, "pauseAudio", 54, HostCall::ToGame, "", ""},
    {HostAction::ResumeAudio, "resumeAudio", 55, HostCall::ToGame, "", ""},
    {HostAction::RestoreAudio, "restoreAudio", 76, HostCall::ToGame, "", ""},
    {HostAction::Notification, "notification", 56, HostCall::ToGame, "name,payload", ""},
    {HostAction::AdsOff, "isAdsDisabled", 39, HostCall::AskGame, "", "\"1\" when switched off"},
}};

// The row of an action (rows are in the order of the enumeration).
constexpr const HostActionRow& hostAction(HostAction action) {
    return kHostActions[static_cast<size_t>(action)];
}
constexpr int hostCode(HostAction action) {
    return hostAction(action).code;
}
// The row a host call with this code carries, or null for a code no row names.
const HostActionRow* findHostAction(HostCall call, int code);
