#pragma once

#include <cstddef>
#include <string>

namespace salon_host {

// A line of the host's log: "salon: host: WHAT TEXT" (just WHAT when TEXT is
// empty).
void hostLog(const char* what, const std::string& text);

// Field `index` of an action's argument whose fields are split by '|'; ""
// past the last one.
std::string field(const std::string& text, size_t index);

}  // namespace salon_host
