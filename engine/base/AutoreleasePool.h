#pragma once

#include <cstddef>
#include <vector>

namespace stage {

class Ref;

// Holds one reference of each autoreleased object until clear(). Pools nest:
// constructing one makes it current until it is destroyed. The Director clears
// the outermost pool after every frame.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* obj);
    void clear();
    bool contains(const Ref* obj) const;
    size_t size() const { return objects_.size(); }

    static AutoreleasePool& current();

private:
    std::vector<Ref*> objects_;
};

}  // namespace stage
