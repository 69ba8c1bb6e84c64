/*
 * Keeps an ordered vector of object pointers, holding one reference per slot. Mutators retain
 * before storing and release after the vector is updated, because a release may run a destructor
 * that looks at this array again.
 */
#include "engine/base/Array.h"

#include <algorithm>

namespace stage {

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array* Array::createWithCapacity(size_t capacity) {
    Array* a = create();
    a->items_.reserve(capacity);
    return a;
}

Array::~Array() {
    removeAllObjects();
}

long Array::indexOfObject(const Ref* obj) const {
    auto it = std::find(items_.begin(), items_.end(), obj);
    return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

void Array::addObject(Ref* obj) {
    if (!obj) return;
    obj->retain();
    items_.push_back(obj);
}

void Array::insertObject(Ref* obj, size_t index) {
    if (!obj) return;
    obj->retain();
    // An index past the end appends: 9 in a list of 3 inserts at 3.
    items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), obj);
}

void Array::replaceObjectAtIndex(size_t index, Ref* obj) {
    if (!obj || index >= items_.size()) return;
    // Retaining first keeps the object alive when it replaces itself and the array holds its last
    // reference.
    obj->retain();
    Ref* old = items_[index];
    items_[index] = obj;
    old->release();
}

void Array::removeObject(Ref* obj) {
    // Removes the first match; duplicates stay, each with its own reference.
    long i = indexOfObject(obj);
    if (i >= 0) removeObjectAtIndex(static_cast<size_t>(i));
}

void Array::removeObjectAtIndex(size_t index) {
    if (index >= items_.size()) return;
    Ref* old = items_[index];
    items_.erase(items_.begin() + static_cast<long>(index));
    old->release();
}

void Array::removeLastObject() {
    if (!items_.empty()) removeObjectAtIndex(items_.size() - 1);
}

void Array::removeAllObjects() {
    // The list is already empty when destructors run.
    std::vector<Ref*> old;
    old.swap(items_);
    for (Ref* obj : old) obj->release();
}

}  // namespace stage
