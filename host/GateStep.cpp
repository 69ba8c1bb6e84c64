// The `gate right|wrong|cancel` script step: answers the grown-ups' gate as a
// grown-up on its number pad would (the right product, a wrong one, or "Not
// now"), so that scripted tours that share still get their picture out. It
// waits for a gate to come up, for at most a few seconds of game time.

#include <memory>

#include "engine/base/Log.h"
#include "host/HostSteps.h"
#include "host/Script.h"

namespace salon_host {

namespace {

constexpr double kPatience = 5.0;

class GateStep : public ScriptStep {
public:
    explicit GateStep(GateReply reply) : reply_(reply) {}
    bool tick(ScriptHost& host, double dt) override {
        if (host.answerGate(reply_)) return true;
        waited_ += dt;
        if (waited_ < kPatience) return false;
        stage::log("salon: gate: no grown-ups' gate came up within %.0f s", kPatience);
        return true;
    }

private:
    GateReply reply_;
    double waited_ = 0;
};

}  // namespace

void registerGateStep() {
    Script::registerStep("gate",
                         [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
                             const std::string how = l.args.size() == 1 ? l.args[0] : "";
                             if (how == "right")
                                 return std::make_unique<GateStep>(GateReply::Right);
                             if (how == "wrong")
                                 return std::make_unique<GateStep>(GateReply::Wrong);
                             if (how == "cancel")
                                 return std::make_unique<GateStep>(GateReply::Cancel);
                             err = "gate needs right, wrong or cancel";
                             return nullptr;
                         });
}

}  // namespace salon_host
