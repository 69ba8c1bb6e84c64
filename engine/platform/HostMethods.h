#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace stage {

// One argument or answer of a host method: nothing (a null object), an int or
// a text.
class HostValue {
public:
    HostValue() = default;
    HostValue(int n) : value_(n) {}
    HostValue(std::string text) : value_(std::move(text)) {}
    // A null pointer is the null value, as a null string on the host's side.
    HostValue(const char* text);

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isInt() const { return std::holds_alternative<int>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }
    // 0 unless an int.
    int asInt() const;
    // "" unless a text.
    const std::string& asText() const;

    bool operator==(const HostValue& other) const = default;

private:
    std::variant<std::monostate, int, std::string> value_;
};

using HostArgs = std::vector<HostValue>;
// A host method: gets the arguments in the order of its signature, answers a
// value (the null value for a method whose signature returns nothing).
using HostMethod = std::function<HostValue(const HostArgs& args)>;

// Where the game's requests to the host go. The registry below is the
// desktop's channel; a build for a real VM installs one that calls into it.
class HostChannel {
public:
    virtual ~HostChannel() = default;
    // The method's answer, or nothing when the host has no such method.
    virtual std::optional<HostValue> callStatic(const std::string& hostClass,
                                                const std::string& method,
                                                const std::string& signature,
                                                const HostArgs& args) = 0;
};

// The host's static methods, keyed by class ("zk/utils/ZKUtils"), method name
// and signature ("(ILjava/lang/String;)V"), as the native interface names
// them. Safe to use from any thread; a method is called outside the lock, on
// the caller's thread.
class HostMethods {
public:
    // Registers (or replaces) a method.
    static void add(const std::string& hostClass, const std::string& method,
                    const std::string& signature, HostMethod function);
    static void remove(const std::string& hostClass, const std::string& method,
                       const std::string& signature);
    static bool has(const std::string& hostClass, const std::string& method,
                    const std::string& signature);
    // Forgets every method (tests).
    static void clear();

    // Calls through the installed channel (the registry unless another is set):
    // nothing when the method is not there.
    static std::optional<HostValue> call(const std::string& hostClass, const std::string& method,
                                         const std::string& signature, const HostArgs& args);
    // Routes call() through `channel` (not owned); null goes back to the registry.
    static void setChannel(HostChannel* channel);
};

}  // namespace stage
