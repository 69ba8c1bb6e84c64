// Strings and the parsing of the texts property lists and the host hand us.
#include <cstdlib>
#include <cstring>

#include "engine/base/String.h"
#include "engine/base/StringFormat.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Helpers for splitting, replacing and comparing text, and for reading positions, colours and
// integer lists out of it. The C-string forms turn null into an empty text and pass it to the
// std::string forms. Parsing does not report errors: bad input leaves the outputs alone, gives
// black or reads as 0.
std::string str(const char* t) {
    return t ? t : "";
}

float number(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

}  // namespace

void ZKUtils::split(const std::string& text, const std::string& delimiter,
                    std::vector<std::string>& out) {
    // Pieces are appended; out is not cleared. A text without the delimiter, even an empty one, is
    // added whole.
    size_t match = delimiter.empty() ? std::string::npos : text.find(delimiter);
    if (match == std::string::npos) {
        out.push_back(text);
        return;
    }
    size_t pos = 0;
    while (match != std::string::npos) {
        out.push_back(text.substr(pos, match - pos));
        pos = match + delimiter.size();
        // A run of delimiters gives no empty pieces.
        while (pos < text.size() && delimiter.find(text[pos]) != std::string::npos) ++pos;
        match = text.find(delimiter, pos);
    }
    // A delimiter at the end adds no empty piece, though one at the start does: ",a," gives an
    // empty text and "a".
    if (pos < text.size()) out.push_back(text.substr(pos));
}

void ZKUtils::split(const char* text, const char* delimiter, std::vector<std::string>& out) {
    split(str(text), str(delimiter), out);
}

bool ZKUtils::replace(std::string& text, const std::string& from, const std::string& to) {
    size_t at = from.empty() ? std::string::npos : text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

std::string ZKUtils::replace(const char* text, const char* from, const char* to) {
    std::string copy = str(text);
    replace(copy, str(from), str(to));
    return copy;
}

void ZKUtils::replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty text matches at every position, so the loop would never end.
    if (from.empty()) return;
    // Searching on after the text put in ends even when `to` contains `from`.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool ZKUtils::startWith(const std::string& text, const std::string& part) {
    return text.compare(0, part.size(), part) == 0;
}

bool ZKUtils::startWith(const char* text, const char* part) {
    return startWith(str(text), str(part));
}

bool ZKUtils::endWith(const std::string& text, const std::string& part) {
    // The size test must come first, or the subtraction would wrap around.
    return text.size() >= part.size() &&
           text.compare(text.size() - part.size(), part.size(), part) == 0;
}

bool ZKUtils::endWith(const char* text, const char* part) {
    return endWith(str(text), str(part));
}

bool ZKUtils::equals(const std::string& text, const char* other) {
    return text == str(other);
}

bool ZKUtils::equals(const char* text, const char* other) {
    return str(text) == str(other);
}

void ZKUtils::stringAddInt(std::string& text, int n, int width) {
    // The width counts the sign: 7 at width 3 gives 007 and -7 gives -07; longer numbers are not
    // cut.
    text += stage::format("%0*d", width, n);
}

std::string ZKUtils::stringAddInt(const char* text, int n, int width) {
    std::string copy = str(text);
    stringAddInt(copy, n, width);
    return copy;
}

// --- parsing ---------------------------------------------------------------------

void ZKUtils::parsePositionCString(const char* text, float& x, float& y) {
    std::string t = str(text);
    size_t comma = t.find(',');
    // Without a comma, x and y keep what the caller put there.
    if (comma == std::string::npos || t.size() < 2) return;
    // The first and last characters are dropped as brackets: {12.5,40} has its comma at index 5,
    // so x reads 12.5 and y reads the two characters 40.
    x = number(t.substr(1, comma - 1));
    y = number(t.substr(comma + 1, t.size() - comma - 2));
}

void ZKUtils::parsePositionString(const stage::String* text, float& x, float& y) {
    if (text) parsePositionCString(text->getCString(), x, y);
}

stage::Color3B ZKUtils::parseColorString(const stage::String* text) {
    std::string t = text ? text->getString() : "";
    size_t bar1 = t.find('|');
    size_t bar2 = bar1 == std::string::npos ? bar1 : t.find('|', bar1 + 1);
    if (bar2 == std::string::npos) return stage::Color3B::black();
    auto channel = [&t](size_t from) {
        // Parsing stops at the next bar. Values wrap into 0 to 255: 300 gives 44 and -1 gives 255.
        long v = std::strtol(t.c_str() + from, nullptr, 10) % 256;
        return static_cast<uint8_t>(v < 0 ? v + 256 : v);
    };
    return stage::Color3B{channel(0), channel(bar1 + 1), channel(bar2 + 1)};
}

void ZKUtils::parseIntString(const char* text, std::vector<int>& out) {
    std::string t = str(text);
    // split would hand back one empty piece here, adding a 0 to out.
    if (t.empty()) return;
    std::vector<std::string> parts;
    split(t, ",", parts);
    // A piece that is no number counts as 0: 3,x,5 gives 3, 0 and 5.
    for (const std::string& p : parts) out.push_back(std::atoi(p.c_str()));
}
