#pragma once

#include <string>
#include <vector>

namespace stage {

// Code points of UTF-8 text; malformed bytes become U+FFFD, one per byte.
std::u32string decodeUtf8(const std::string& text);
// Pieces between '\n' ("\r\n" counts as one break); always at least one piece.
std::vector<std::u32string> splitLines(const std::u32string& text);

}  // namespace stage
