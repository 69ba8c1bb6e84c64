/*
 * Turns UTF-8 bytes into code points and cuts the result into lines. Decoding never fails: bad
 * input is replaced and scanning resumes at the next byte.
 */
#include "engine/render/Utf8.h"

namespace stage {

namespace {

// Length of the sequence starting with lead byte b, or 0 when b cannot start one.
int sequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, and leads above F4 would pass U+10FFFF.
    // Continuation bytes, 80 to BF, also fall through to 0.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int n = sequenceLength(lead);
        if (n == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The shift keeps the lead's payload bits, 4 of them for n = 3. E2 82 AC runs 2, 0x82,
        // 0x20AC.
        char32_t cp = n ? lead & (0x7F >> n) : 0;
        // The length test comes first so that the loop never reads past the end of the text.
        bool ok = n > 0 && i + static_cast<size_t>(n) <= text.size();
        for (int k = 1; ok && k < n; ++k) {
            auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        ok = ok && !(n == 3 && cp < 0x800) && !(n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) &&
             !(cp >= 0xD800 && cp <= 0xDFFF);
        if (ok) {
            out.push_back(cp);
            i += static_cast<size_t>(n);
        } else {
            out.push_back(0xFFFD);
            // Skips one byte only, so a valid character after a broken sequence survives: E2 82 41
            // gives U+FFFD twice, then 'A'.
            ++i;
        }
    }
    return out;
}

std::vector<std::u32string> splitLines(const std::u32string& text) {
    // Starting with one piece keeps back() valid; empty text gives one empty line, and a trailing
    // break adds another.
    std::vector<std::u32string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lines.emplace_back();
        } else if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back().push_back(text[i]);
        }
    }
    return lines;
}

}  // namespace stage
