#include "engine/base/String.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engine/base/StringFormat.h"

namespace stage {

String* String::create(std::string text) {
    auto* s = new String(std::move(text));
    s->autorelease();
    return s;
}

String* String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    return create(std::move(text));
}

int String::intValue() const {
    return static_cast<int>(std::strtol(text_.c_str(), nullptr, 10));
}
float String::floatValue() const {
    return std::strtof(text_.c_str(), nullptr);
}
double String::doubleValue() const {
    return std::strtod(text_.c_str(), nullptr);
}

bool String::boolValue() const {
    // Stored flags are written as "0"/"1" or "false"/"true"; any other text
    // (even "NO") is a set flag.
    return !(text_.empty() || text_ == "0" || text_ == "false");
}

}  // namespace stage
