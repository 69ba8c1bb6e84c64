/*
 * Writes the host's log lines and picks single fields out of bar-separated arguments.
 */
#include "host/HostText.h"

#include "engine/base/Log.h"

namespace salon_host {

void hostLog(const char* what, const std::string& text) {
    stage::log("salon: host: %s%s%s", what, text.empty() ? "" : " ", text.c_str());
}

std::string field(const std::string& text, size_t index) {
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        start = text.find('|', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    // For the last field find gives npos, and substr cuts the oversized length at the text's end.
    return text.substr(start, text.find('|', start) - start);
}

}  // namespace salon_host
