/*
 * Implements the reference count, where the release that reaches zero deletes the object.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace stage {

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    // The count stays unchanged; the pool takes over an existing reference and releases it later.
    AutoreleasePool::current().addObject(this);
    return this;
}

}  // namespace stage
