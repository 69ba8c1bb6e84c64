#pragma once

#include <memory>
#include <vector>

namespace stage {

// Receives the device's back and menu keys.
struct KeypadDelegate {
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// Hands the back and menu keys to every registered delegate, in registration
// order. Delegates are not owned; removing one from inside a key handler takes
// effect at once, adding one takes effect with the next key.
class KeypadDispatcher {
public:
    KeypadDispatcher();
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* delegate) const;

    // Both return whether any delegate received the key.
    bool dispatchBack();
    bool dispatchMenu();

private:
    struct Entry;
    bool dispatch(void (KeypadDelegate::*key)());

    std::vector<std::shared_ptr<Entry>> entries_;
    int dispatchDepth_ = 0;
};

}  // namespace stage
