// The `answer yes|no` script step: answers the host's dialog (the exit
// confirmation, a yes/no question, a message) as a tap on its button would.
// It waits for a dialog to come up, for at most a few seconds of game time.

#include <memory>

#include "engine/base/Log.h"
#include "host/HostSteps.h"
#include "host/Script.h"

namespace salon_host {

namespace {

constexpr double kPatience = 5.0;

class AnswerStep : public ScriptStep {
public:
    explicit AnswerStep(bool yes) : yes_(yes) {}
    bool tick(ScriptHost& host, double dt) override {
        if (host.answerDialog(yes_)) return true;
        waited_ += dt;
        if (waited_ < kPatience) return false;
        stage::log("salon: answer: no dialog came up within %.0f s", kPatience);
        return true;
    }

private:
    bool yes_;
    double waited_ = 0;
};

}  // namespace

void registerAnswerStep() {
    Script::registerStep("answer",
                         [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
                             if (l.args.size() != 1 || (l.args[0] != "yes" && l.args[0] != "no")) {
                                 err = "answer needs yes or no";
                                 return nullptr;
                             }
                             return std::make_unique<AnswerStep>(l.args[0] == "yes");
                         });
}

}  // namespace salon_host
