// The `gate right|wrong|cancel` script step: answers the grown-ups' gate as a
// grown-up on its number pad would (the right product, a wrong one, or "Not
// now"), so that scripted tours that share still get their picture out. It
// waits for a gate to come up, for at most a few seconds of game time.

#include <map>
#include <memory>

#include "host/HostSteps.h"
#include "host/ReplyStep.h"

namespace salon_host {

void registerGateStep() {
    Script::registerStep("gate",
                         [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
                             static const std::map<std::string, GateReply> replies = {
                                 {"right", GateReply::Right},
                                 {"wrong", GateReply::Wrong},
                                 {"cancel", GateReply::Cancel},
                             };
                             auto it = l.args.size() == 1 ? replies.find(l.args[0]) : replies.end();
                             if (it == replies.end()) {
                                 err = "gate needs right, wrong or cancel";
                                 return nullptr;
                             }
                             const GateReply reply = it->second;
                             return std::make_unique<ReplyStep>(
                                 [reply](ScriptHost& host) { return host.answerGate(reply); },
                                 "gate: no grown-ups' gate");
                         });
}

}  // namespace salon_host
