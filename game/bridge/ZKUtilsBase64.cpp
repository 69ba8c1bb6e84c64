// Base64 (RFC 4648, standard alphabet, "=" pad).
#include <cstdlib>
#include <cstring>

#include "game/bridge/ZKUtils.h"

namespace kp {

// Turns bytes into Base64 text and back, with a C interface on top that allocates the results. The
// kp functions write into a buffer that must already be large enough; the extern "C" functions
// work out that size, malloc the buffer and hand it over, to be released with free. Encoding
// indexes this alphabet by 6-bit value, and decoding searches it for the position.
const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace {

int valueOf(char c) {
    // strchr also finds the terminating zero, so without the test a zero character would come back
    // as 64, outside the 6-bit range.
    const char* at = c ? std::strchr(alphabet, c) : nullptr;
    return at ? static_cast<int>(at - alphabet) : -1;
}

}  // namespace

void _base64Encode(const unsigned char* data, size_t length, char* out) {
    size_t o = 0;
    for (size_t i = 0; i < length; i += 3) {
        unsigned n = static_cast<unsigned>(data[i]) << 16;
        if (i + 1 < length) n |= static_cast<unsigned>(data[i + 1]) << 8;
        if (i + 2 < length) n |= data[i + 2];
        out[o++] = alphabet[(n >> 18) & 63];
        out[o++] = alphabet[(n >> 12) & 63];
        out[o++] = i + 1 < length ? alphabet[(n >> 6) & 63] : '=';
        out[o++] = i + 2 < length ? alphabet[n & 63] : '=';
    }
    out[o] = '\0';
}

// Returns true on failure, when a single character is left over, since 6 bits cannot fill a byte.
// Characters outside the alphabet, such as line breaks, are skipped, and the first '=' ends the
// input.
bool _base64Decode(const char* text, size_t length, unsigned char* out, size_t* outLength) {
    size_t o = 0;
    unsigned group = 0;
    int have = 0;
    for (size_t i = 0; i < length && text[i] != '='; ++i) {
        int v = valueOf(text[i]);
        if (v < 0) continue;
        group = group << 6 | static_cast<unsigned>(v);
        if (++have == 4) {
            out[o++] = static_cast<unsigned char>(group >> 16);
            out[o++] = static_cast<unsigned char>(group >> 8);
            out[o++] = static_cast<unsigned char>(group);
            group = 0;
            have = 0;
        }
    }
    if (have == 1) {
        *outLength = o;
        return true;
    }
    // Two characters hold 12 bits, of which the low 4 are filler: "TQ==" gives 19 and 16, so group
    // is 1232, and 1232 >> 4 is 77, 'M'.
    if (have == 2) out[o++] = static_cast<unsigned char>(group >> 4);
    if (have == 3) {
        out[o++] = static_cast<unsigned char>(group >> 10);
        out[o++] = static_cast<unsigned char>(group >> 2);
    }
    *outLength = o;
    return false;
}

}  // namespace kp

extern "C" {

int kpbase64Encode(const unsigned char* data, int length, char** out) {
    size_t n = length > 0 ? static_cast<size_t>(length) : 0;
    size_t textLength = 4 * ((n + 2) / 3);
    *out = static_cast<char*>(std::malloc(textLength + 1));
    kp::_base64Encode(data, n, *out);
    return static_cast<int>(textLength);
}

// A result of 0 with a null *out means failure; with a non-null *out it means the text held no
// bytes, and the buffer still has to be freed.
int kpbase64Decode(const char* text, int length, unsigned char** out) {
    size_t n = length > 0 ? static_cast<size_t>(length) : 0;
    *out = static_cast<unsigned char*>(std::malloc(1 + n * 3 / 4));
    size_t decoded = 0;
    if (kp::_base64Decode(text, n, *out, &decoded)) {
        std::free(*out);
        *out = nullptr;
        return 0;
    }
    return static_cast<int>(decoded);
}
}
