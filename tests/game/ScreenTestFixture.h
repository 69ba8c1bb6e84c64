#pragma once

#include <memory>

#include "GameTestFixture.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/scene/Scene.h"

namespace stage {
class Image;
class Node;
class Sprite;
}  // namespace stage

// A game world with a GL context, the game's own pictures and data files on
// the search paths and a running scene to add screens to; fingers are played
// through the director's touch dispatcher.
class ScreenTest : public GameTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    stage::Scene* scene() const { return scene_.get(); }

    void touchDown(stage::Point p, int id = 1);
    void touchMove(stage::Point p, int id = 1);
    void touchUp(stage::Point p, int id = 1);
    // Down, one frame, up.
    void tap(stage::Point p);
    // Down at from, `steps` moves spread over `seconds` to to, up at to.
    void drag(stage::Point from, stage::Point to, double seconds = 0.2, int steps = 8);

    // Returns once every job queued on the worker pool before the call is
    // done (each worker meets the others in a job of its own), or after 10 s.
    static void finishWorkerJobs();

    // The scene drawn into a new picture of the visible size (release it);
    // row 0 is the top row.
    stage::Image* drawScene();

    // Centre of a node's bounding box in world space.
    static stage::Point worldCentre(const stage::Node* node);
    // Whether the sprite shows the named picture.
    static bool shows(const stage::Sprite* sprite, const char* picture);

private:
    static inline std::unique_ptr<stage::HeadlessGLView> view_;
    stage::RefPtr<stage::Scene> scene_;
};
