#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Ref.h"

namespace stage {

// A reference-counted text value, as held by dictionaries, arrays and
// notifications. Numeric accessors parse leniently (leading number, else 0),
// because property lists keep most numbers as text.
class String : public Ref {
public:
    static String* create(std::string text);
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const std::string& getString() const { return text_; }
    const char* getCString() const { return text_.c_str(); }
    void setString(std::string text) { text_ = std::move(text); }
    size_t length() const { return text_.size(); }

    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    bool boolValue() const;

    bool isEqual(const String* other) const { return other && other->text_ == text_; }

private:
    explicit String(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace stage
