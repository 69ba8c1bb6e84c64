#pragma once

#include <string>

namespace salon_host {

class AnswerThread;
class HostFolders;

// Where a shared picture goes once a grown-up has let it through the gate.
// The desktop copies it into the outbox, which stands in for a phone's share
// sheet (on the host's thread); the page hands it to the browser at once,
// while the grown-up's tap still counts as theirs. The game gets no answer.
void sharePicture(const std::string& picture, const HostFolders& folders, AnswerThread& thread);

}  // namespace salon_host
