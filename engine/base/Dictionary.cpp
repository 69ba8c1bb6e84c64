/*
 * Keeps objects under string keys, holding one reference to each from setObject until it is
 * replaced or removed. The typed getters find the object with objectForKey, then try the known
 * value classes in turn by dynamic_cast. Changes update the map before releasing the old object,
 * because a release may run a destructor that comes back to this dictionary.
 */
#include "engine/base/Dictionary.h"

#include <cmath>
#include <string>

#include "engine/base/NumberText.h"
#include "engine/base/Scalar.h"
#include "engine/base/String.h"

namespace stage {

namespace {

// Shortest text that reads back as the same number (not %g's six digits).
template <class T>
std::string numberText(T v) {
    return shortestNumberText(v);
}

// A real outside int's range (or not a number) has no int value.
int realToInt(double v, int fallback) {
    // The bound is the same on both sides, so -2147483648.0 also gives the fallback. Converting a
    // value beyond int's range would be undefined.
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return fallback;
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(v);
}

}  // namespace

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : it->second;
}

String* Dictionary::stringForKey(const std::string& key) const {
    return get<String>(key);
}

std::string Dictionary::valueForKey(const std::string& key) const {
    // A missing key gives null, on which every cast below fails, so it ends at the empty text like
    // an unknown type.
    Ref* obj = objectForKey(key);
    if (auto* s = dynamic_cast<String*>(obj)) return s->getString();
    if (auto* i = dynamic_cast<Integer*>(obj)) return std::to_string(i->getValue());
    if (auto* f = dynamic_cast<Float*>(obj)) return numberText(f->getValue());
    if (auto* d = dynamic_cast<Double*>(obj)) return numberText(d->getValue());
    if (auto* b = dynamic_cast<Bool*>(obj)) return b->getValue() ? "1" : "0";
    return {};
}

int Dictionary::intForKey(const std::string& key, int fallback) const {
    Ref* obj = objectForKey(key);
    // A String's own conversion decides the result; the fallback plays no part.
    if (auto* s = dynamic_cast<String*>(obj)) return s->intValue();
    if (auto* i = dynamic_cast<Integer*>(obj)) return i->getValue();
    if (auto* f = dynamic_cast<Float*>(obj)) return realToInt(f->getValue(), fallback);
    if (auto* d = dynamic_cast<Double*>(obj)) return realToInt(d->getValue(), fallback);
    if (auto* b = dynamic_cast<Bool*>(obj)) return b->getValue() ? 1 : 0;
    return fallback;
}

void Dictionary::setObject(Ref* obj, const std::string& key) {
    if (!obj) return;
    // Retained before the old object is released: setting the same object again could otherwise
    // destroy it.
    obj->retain();
    auto [it, inserted] = items_.emplace(key, obj);
    if (!inserted) {
        Ref* old = it->second;
        it->second = obj;
        old->release();
    }
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = items_.find(key);
    if (it == items_.end()) return;
    Ref* old = it->second;
    items_.erase(it);
    old->release();
}

void Dictionary::removeAllObjects() {
    std::map<std::string, Ref*> old;
    // Emptied first, so a destructor run by the loop sees an empty dictionary and cannot disturb
    // the iteration.
    old.swap(items_);
    for (auto& [k, v] : old) v->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(items_.size());
    for (auto& [k, v] : items_) keys.push_back(k);
    return keys;
}

}  // namespace stage
