#pragma once

namespace salon_host {

// Whether the device is on a network (the game's "network available" question).
bool networkUp();

}  // namespace salon_host
