#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace stage::testing {

// A scene entered by hand for the scroll, table, particle and armature tests,
// torn down with the pool drained before the Director goes. Log lines are
// captured so tests can check that bad input is reported.
class FxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = setLogSink([this](const std::string& line) { logs_.push_back(line); });
        scene_ = RefPtr<Scene>(Scene::create());
        scene_->onEnter();
        scene_->onEnterTransitionDidFinish();
    }

    void TearDown() override {
        scene_->onExit();
        scene_->cleanup();
        scene_.reset();
        AutoreleasePool::current().clear();
        Director::reset();
        setLogSink(previousSink_);
    }

    Scene* scene() const { return scene_.get(); }
    bool logged(const std::string& part) const {
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    RefPtr<Scene> scene_;
    std::vector<std::string> logs_;
    LogSink previousSink_;
};

}  // namespace stage::testing
