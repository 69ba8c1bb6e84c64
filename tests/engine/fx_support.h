#pragma once

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "support/TempDir.h"

namespace stage::testing {

// The scene fixture for the scroll, table, particle and armature tests, with
// the engine's log lines captured so tests can check that bad input is reported.
class FxFixture : public SceneFixture {
protected:
    bool logged(const std::string& part) const {
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    testsupport::LogCapture capture_;
    std::vector<std::string>& logs_ = capture_.lines;
};

}  // namespace stage::testing
