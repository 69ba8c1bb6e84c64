// The `request WHAT [TEXT]` script step: the game asks the host for one of
// its services through the real bridge, as a screen of the game would, so
// that the host's answers can be seen and tested before every screen exists.
//   request toast TEXT       a toast
//   request question TEXT    a yes/no question (answered to no one)
//   request exit             the exit confirmation
//   request camera [NAME]    the camera, with the frame shown last as the picture
//                            (or the resource picture NAME)
//   request share            the share sheet, with the same picture
//   request banner / nobanner / interstitial   advertising (placeholders with --ads)

#include <functional>
#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "game/bridge/JNICommon.h"
#include "game/bridge/ZKUtils.h"
#include "host/HostSteps.h"
#include "host/Script.h"

namespace salon_host {

namespace {

using Request = std::function<void(ScriptHost&, const std::string& text)>;

const std::map<std::string, Request>& requests() {
    static const std::map<std::string, Request> table = {
        {"toast", [](ScriptHost&, const std::string& t) { ZKUtils::showMessage(t.c_str()); }},
        {"question",
         [](ScriptHost&, const std::string& t) {
             ZKUtils::showMessageYesNo(t.c_str(), 1, nullptr, nullptr);
         }},
        {"exit", [](ScriptHost&, const std::string&) { JNICommon::exitAppConfirm(); }},
        // The camera's flags as the in-play menu sends them; no receiver
        // here, so the photo's path is only logged.
        {"camera",
         [](ScriptHost& h, const std::string& picture) {
             std::string path = picture.empty()
                                    ? h.saveFrame()
                                    : stage::FileUtils::getInstance()->fullPathForFilename(picture);
             if (!path.empty())
                 ZKUtils::showARCamera(0, path.c_str(), true, false, false, true, nullptr, nullptr,
                                       true, "");
         }},
        {"share",
         [](ScriptHost& h, const std::string&) {
             std::string path = h.saveFrame();
             if (!path.empty()) ZKUtils::facebookUploadPhoto(path.c_str(), nullptr, nullptr);
         }},
        {"banner", [](ScriptHost&, const std::string&) { JNICommon::showAdmob(); }},
        {"nobanner", [](ScriptHost&, const std::string&) { JNICommon::hiddenAdmob(); }},
        {"interstitial", [](ScriptHost&, const std::string&) { JNICommon::showInterstitial(0); }},
    };
    return table;
}

class RequestStep : public ScriptStep {
public:
    RequestStep(Request request, std::string text)
        : request_(std::move(request)), text_(std::move(text)) {}
    bool tick(ScriptHost& host, double) override {
        request_(host, text_);
        return true;
    }

private:
    Request request_;
    std::string text_;
};

}  // namespace

void registerRequestStep() {
    Script::registerStep(
        "request", [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
            auto it = l.args.empty() ? requests().end() : requests().find(l.args[0]);
            if (it == requests().end()) {
                err =
                    "request needs one of toast, question, exit, camera, share, banner, "
                    "nobanner, interstitial";
                return nullptr;
            }
            std::string text = l.rest.substr(std::min(l.rest.size(), l.args[0].size()));
            text.erase(0, text.find_first_not_of(" \t") == std::string::npos
                              ? text.size()
                              : text.find_first_not_of(" \t"));
            return std::make_unique<RequestStep>(it->second, text);
        });
}

}  // namespace salon_host
