#pragma once

#include <functional>
#include <string>

namespace stage {

// Shows the platform's message box. Every message is logged as
// "MessageBox [title] text"; a host with a window installs a handler that
// puts a dialog with an OK button over the game.
using MessageBoxHandler = std::function<void(const std::string& text, const std::string& title)>;

void showMessageBox(const std::string& text, const std::string& title);
// Returns the previous handler; an empty one leaves only the log line.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace stage
