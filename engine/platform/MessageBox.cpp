/*
 * Logs each message, then passes it to a single process-wide handler if one is set.
 */
#include "engine/platform/MessageBox.h"

#include "engine/base/Log.h"

namespace stage {

namespace {
MessageBoxHandler& handler() {
    static MessageBoxHandler h;
    return h;
}
}  // namespace

void showMessageBox(const std::string& text, const std::string& title) {
    log("MessageBox [%s] %s", title.c_str(), text.c_str());
    // A copy: the handler may replace itself.
    if (MessageBoxHandler h = handler()) h(text, title);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler h) {
    // Moved out first, so the caller gets the old handler back and can restore it later.
    MessageBoxHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

}  // namespace stage
