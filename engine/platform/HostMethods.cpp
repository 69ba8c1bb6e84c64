/*
 * Holds a process-wide table of host functions and sends each call either to it or to another
 * installed channel. HostMethods is a static front for one Registry, which is itself a
 * HostChannel, so call() treats both routes alike. One mutex guards the table and the channel
 * pointer, and it is held only for lookups and changes, not while a host function runs.
 */
#include "engine/platform/HostMethods.h"

#include <map>
#include <mutex>
#include <tuple>

namespace stage {

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

class Registry : public HostChannel {
public:
    std::optional<HostValue> callStatic(const std::string& hostClass, const std::string& method,
                                        const std::string& signature,
                                        const HostArgs& args) override {
        HostMethod function;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = methods.find(Key{hostClass, method, signature});
            // No entry gives no value at all, while an entry with an empty function gives the null
            // value, so callers can tell a missing method from one that answers nothing.
            if (it == methods.end()) return std::nullopt;
            // Copied, so remove(), clear() or a replacement on another thread cannot destroy the
            // function while it runs.
            function = it->second;
        }
        // Unlocked: a method may register others or answer through the
        // entry points, which call back into the game.
        return function ? function(args) : HostValue();
    }

    std::mutex mutex;
    std::map<Key, HostMethod> methods;
    HostChannel* channel = nullptr;  // another channel in force, or null
};

// Built on first use, so methods can be registered even while other static objects are being
// constructed.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

HostValue::HostValue(const char* text) {
    if (text) value_ = std::string(text);
}

int HostValue::asInt() const {
    return isInt() ? std::get<int>(value_) : 0;
}

const std::string& HostValue::asText() const {
    static const std::string empty;
    return isText() ? std::get<std::string>(value_) : empty;
}

void HostMethods::add(const std::string& hostClass, const std::string& method,
                      const std::string& signature, HostMethod function) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.methods[Key{hostClass, method, signature}] = std::move(function);
}

void HostMethods::remove(const std::string& hostClass, const std::string& method,
                         const std::string& signature) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.methods.erase(Key{hostClass, method, signature});
}

// Looks in the registry only, even while another channel takes the calls.
bool HostMethods::has(const std::string& hostClass, const std::string& method,
                      const std::string& signature) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.methods.count(Key{hostClass, method, signature}) > 0;
}

void HostMethods::clear() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.methods.clear();
}

std::optional<HostValue> HostMethods::call(const std::string& hostClass, const std::string& method,
                                           const std::string& signature, const HostArgs& args) {
    Registry& r = registry();
    HostChannel* channel;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        // Only the choice is made under the lock: the registry's callStatic() takes the same
        // mutex, which is not recursive, so calling it from here would deadlock.
        channel = r.channel ? r.channel : &r;
    }
    return channel->callStatic(hostClass, method, signature, args);
}

// A call that has already picked the old channel still goes to it, so that channel must outlive
// such calls.
void HostMethods::setChannel(HostChannel* channel) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.channel = channel;
}

}  // namespace stage
