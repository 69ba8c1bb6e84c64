#pragma once

#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace stage {

// A full-canvas node that can take touches and the back key. Both register with
// the Director's dispatchers only while the layer is running (between onEnter and
// onExit), so a layer off the tree never receives input.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    Layer() = default;
    static Layer* create();
    ~Layer() override;
    bool init() override;

    // --- touches ---------------------------------------------------------------
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Re-registers at once when the layer is already taking touches.
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Called when touches become live; the default registers a targeted handler
    // with the touch priority (0 unless set) and swallowing (off unless set).
    // Subclasses that want a fixed priority override it.
    virtual void registerWithTouchDispatcher();

    bool touchBegan(Touch*) override { return false; }

    // --- keys ------------------------------------------------------------------
    virtual void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

private:
    void registerTouches();
    void registerKeypad();
    void unregisterTouches();
    void unregisterKeypad();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool swallowsTouches_ = false;
    int touchPriority_ = 0;
    // Where we are registered, so that clean-up never needs the Director.
    TouchDispatcher* touchRegistered_ = nullptr;
    KeypadDispatcher* keypadRegistered_ = nullptr;
};

}  // namespace stage
