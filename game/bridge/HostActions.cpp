/*
 * Checks the action table while compiling and looks rows up by call and code.
 */
#include "game/bridge/HostActions.h"

namespace {

// hostAction() uses the enumeration value as an index, so a misplaced row would yield another
// action's code.
constexpr bool rowsInOrder() {
    for (size_t i = 0; i < kHostActions.size(); ++i)
        if (static_cast<size_t>(kHostActions[i].action) != i) return false;
    return true;
}
static_assert(rowsInOrder(), "kHostActions lists the actions in the enumeration's order");

// A code names one action per call; the two directions may share one (16).
constexpr bool codesOncePerCall() {
    for (const HostActionRow& a : kHostActions)
        for (const HostActionRow& b : kHostActions)
            if (&a != &b && a.call == b.call && a.code == b.code) return false;
    return true;
}
static_assert(codesOncePerCall(), "one action per code and call");

}  // namespace

// The call matters as much as the code: 16 finds ConfirmExit under Void but Quit under ToGame.
const HostActionRow* findHostAction(HostCall call, int code) {
    for (const HostActionRow& row : kHostActions)
        if (row.call == call && row.code == code) return &row;
    return nullptr;
}
