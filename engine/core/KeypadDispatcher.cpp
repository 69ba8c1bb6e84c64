#include "engine/core/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace stage {

struct KeypadDispatcher::Entry {
    KeypadDelegate* delegate;
    bool removed = false;
};

KeypadDispatcher::KeypadDispatcher() = default;
KeypadDispatcher::~KeypadDispatcher() = default;

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || hasDelegate(delegate)) return;
    entries_.push_back(std::make_shared<Entry>(Entry{delegate}));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (auto& e : entries_) {
        if (e->delegate == delegate) e->removed = true;
    }
    if (dispatchDepth_ == 0) {
        std::erase_if(entries_, [](const auto& e) { return e->removed; });
    }
}

void KeypadDispatcher::removeAllDelegates() {
    for (auto& e : entries_) e->removed = true;
    if (dispatchDepth_ == 0) entries_.clear();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return !e->removed && e->delegate == delegate; });
}

bool KeypadDispatcher::dispatchBack() {
    return dispatch(&KeypadDelegate::keyBackClicked);
}

bool KeypadDispatcher::dispatchMenu() {
    return dispatch(&KeypadDelegate::keyMenuClicked);
}

bool KeypadDispatcher::dispatch(void (KeypadDelegate::*key)()) {
    // A snapshot, so that handlers added by a handler wait for the next key;
    // the removed flag is checked per call so that removed handlers (perhaps
    // already destroyed) are never reached.
    auto snapshot = entries_;
    bool delivered = false;
    ++dispatchDepth_;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        // A layer may remove (and so release) itself from its own key handler.
        RefPtr<Ref> keepAlive(dynamic_cast<Ref*>(e->delegate));
        (e->delegate->*key)();
        delivered = true;
    }
    if (--dispatchDepth_ == 0) {
        std::erase_if(entries_, [](const auto& e) { return e->removed; });
    }
    return delivered;
}

}  // namespace stage
