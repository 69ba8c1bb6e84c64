#pragma once

#include <set>
#include <string>

namespace stage {
class Node;
}

namespace salon_host {

// What a long run (`--soak`) reports for scripts/soak to read: the resident
// memory at every game-minute and at the end, and each screen the first time
// it shows. Lines start with "soak: " so a table can be made of them.
class SoakProbe {
public:
    // Called after each frame with the game time it advanced.
    void frame(double dt, long frame);
    void finish(long frames) const;

    // Resident memory now and at its highest, from the kernel, in kB.
    static long residentKb();
    static long peakResidentKb();
    // The screen a node is, "" for any other node ("free play", "level", ...).
    static std::string screenOf(stage::Node* node);

private:
    // Walks the layers for screens: logs each the first time it shows and
    // collects the ones showing now into `showing` ("level+tip").
    void lookForScreens(stage::Node* node, int depth, long frame, std::string& showing);

    double seconds_ = 0;
    int minutes_ = 0;
    std::set<std::string> seen_;
    std::string showing_;
};

}  // namespace salon_host
