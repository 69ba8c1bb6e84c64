#pragma once

#include <string>
#include <vector>

namespace stage {

// UTF-8 helpers for text input. Splits UTF-8 text into code points (each as its bytes). Malformed
// bytes come out one by one, so nothing is lost or read past the end.
std::vector<std::string> utf8CodePoints(const std::string& text);
size_t utf8Length(const std::string& text);
// The text without its last code point.
std::string utf8DropLast(const std::string& text);
// The first n code points.
std::string utf8Prefix(const std::string& text, size_t n);

}  // namespace stage
