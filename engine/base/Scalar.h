/*
 * Wraps a plain value in a reference-counted object so that containers of Ref pointers can hold
 * it.
 */
#pragma once

#include "engine/base/Ref.h"

namespace stage {

// Boxed scalar values for dictionaries, arrays and notifications.
template <class T>
class Scalar : public Ref {
public:
    // Objects come from here already autoreleased, as the constructor is private.
    static Scalar* create(T v) {
        auto* s = new Scalar(v);
        s->autorelease();
        return s;
    }
    T getValue() const { return value_; }
    // Everyone holding this object sees the new value.
    void setValue(T v) { value_ = v; }

private:
    explicit Scalar(T v) : value_(v) {}
    T value_;
};

using Integer = Scalar<int>;
using Float = Scalar<float>;
using Double = Scalar<double>;
using Bool = Scalar<bool>;

}  // namespace stage
