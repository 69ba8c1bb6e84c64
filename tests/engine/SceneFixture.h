#pragma once

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace stage::testing {

// A scene that is entered by hand (as the Director would enter it) and torn
// down after each test, with the autorelease pool drained before the Director
// goes, so that nothing outlives the systems it was registered with.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = RefPtr<Scene>(Scene::create());
        scene_->onEnter();
        scene_->onEnterTransitionDidFinish();
    }

    void TearDown() override {
        if (scene_) {
            scene_->onExit();
            scene_->cleanup();
            scene_.reset();
        }
        AutoreleasePool::current().clear();
        Director::destroyInstance();
    }

    Scene* scene() const { return scene_.get(); }

    RefPtr<Scene> scene_;
};

// Counts live instances of a node type, to see that the tree frees what it owns.
template <class Base>
class Counted : public Base {
public:
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    static Counted* make() {
        auto* n = new Counted();
        n->init();
        n->autorelease();
        return n;
    }
};

}  // namespace stage::testing
