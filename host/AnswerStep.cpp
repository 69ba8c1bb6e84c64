// The `answer yes|no` script step: answers the host's dialog (the exit
// confirmation, a yes/no question, a message) as a tap on its button would.
// It waits for a dialog to come up, for at most a few seconds of game time.

#include <memory>

#include "host/HostSteps.h"
#include "host/ReplyStep.h"

namespace salon_host {

void registerAnswerStep() {
    Script::registerStep(
        "answer", [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
            if (l.args.size() != 1 || (l.args[0] != "yes" && l.args[0] != "no")) {
                err = "answer needs yes or no";
                return nullptr;
            }
            const bool yes = l.args[0] == "yes";
            return std::make_unique<ReplyStep>(
                [yes](ScriptHost& host) { return host.answerDialog(yes); }, "answer: no dialog");
        });
}

}  // namespace salon_host
