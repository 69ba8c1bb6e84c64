#pragma once

#include <functional>
#include <string>

#include "host/Script.h"

namespace salon_host {

// A script step that answers something the host puts up (a dialog, the
// grown-ups' gate) as a tap would. It tries every frame until `reply` finds
// it up, for at most a few seconds of game time; then it logs "salon:
// `missing` came up within ..." and the script goes on.
class ReplyStep : public ScriptStep {
public:
    static constexpr double kPatience = 5.0;
    ReplyStep(std::function<bool(ScriptHost&)> reply, std::string missing)
        : reply_(std::move(reply)), missing_(std::move(missing)) {}
    bool tick(ScriptHost& host, double dt) override;

private:
    std::function<bool(ScriptHost&)> reply_;
    std::string missing_;
    double waited_ = 0;
};

}  // namespace salon_host
