/*
 * Declares a reference-counted list whose lookups answer a bad index with null instead of failing.
 * Pointers handed out are not retained for the caller, who must retain one to keep it past its
 * removal.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace stage {

// An ordered list of retained objects.
class Array : public Ref {
public:
    // The new array's one reference belongs to the autorelease pool, so retain it to keep it
    // longer.
    static Array* create();
    static Array* createWithCapacity(size_t capacity);
    ~Array() override;

    size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Ref* objectAtIndex(size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
    Ref* lastObject() const { return items_.empty() ? nullptr : items_.back(); }
    // Index of obj, or -1.
    long indexOfObject(const Ref* obj) const;
    bool containsObject(const Ref* obj) const { return indexOfObject(obj) >= 0; }

    void addObject(Ref* obj);
    void insertObject(Ref* obj, size_t index);
    void replaceObjectAtIndex(size_t index, Ref* obj);
    void removeObject(Ref* obj);
    void removeObjectAtIndex(size_t index);
    void removeLastObject();
    void removeAllObjects();

    template <class T>
    T* at(size_t i) const {
        // Null means either a bad index or an object of another type.
        return dynamic_cast<T*>(objectAtIndex(i));
    }
    // Adding or removing elements while iterating can invalidate these iterators.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<Ref*>& data() const { return items_; }

private:
    Array() = default;
    std::vector<Ref*> items_;
};

}  // namespace stage
