/*
 * Splits a string into code points, which the length, drop-last and prefix helpers all build on,
 * so they agree on where characters end and how malformed bytes count.
 */
#include "engine/scene/TextEditing.h"

namespace stage {

namespace {
// Bytes of the code point starting at text[i]; 1 for a malformed one.
size_t codePointSize(const std::string& text, size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte gives 1.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    // A sequence cut off by the end of the text is split into single bytes.
    if (i + n > text.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return 1;
    return n;
}
}  // namespace

std::vector<std::string> utf8CodePoints(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = codePointSize(text, i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

size_t utf8Length(const std::string& text) {
    return utf8CodePoints(text).size();
}

std::string utf8DropLast(const std::string& text) {
    auto cps = utf8CodePoints(text);
    if (cps.empty()) return text;
    return text.substr(0, text.size() - cps.back().size());
}

std::string utf8Prefix(const std::string& text, size_t n) {
    std::string out;
    auto cps = utf8CodePoints(text);
    for (size_t i = 0; i < cps.size() && i < n; ++i) out += cps[i];
    return out;
}

}  // namespace stage
