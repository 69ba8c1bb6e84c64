#pragma once

// The types through which the host calls the game's exported entry points, for
// the desktop host: the same names and shapes as the platform's native
// interface, so the entry points read as they do on the phone. A build against
// a real VM takes these types from its own headers instead.

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

namespace stage {

// A host string: a text, or null (a null jstring).
struct NativeString {
    std::string text;
};

struct NativeClass {};

// The calling thread's view of the host: makes the strings handed to and
// returned from the entry points. Strings made through an environment live as
// long as it does, like a VM's local references; make one per call or per
// thread, never share one between threads.
class NativeEnv {
public:
    NativeEnv() = default;
    NativeEnv(const NativeEnv&) = delete;
    NativeEnv& operator=(const NativeEnv&) = delete;

    NativeString* newString(std::string_view text) {
        strings_.push_back(NativeString{std::string(text)});
        return &strings_.back();
    }
    // The characters of a string; null for a null string.
    static const char* chars(const NativeString* s) { return s ? s->text.c_str() : nullptr; }

private:
    std::list<NativeString> strings_;
};

}  // namespace stage

extern "C" {
typedef int32_t jint;
typedef stage::NativeClass* jclass;
typedef stage::NativeString* jstring;
typedef stage::NativeEnv JNIEnv;
}
