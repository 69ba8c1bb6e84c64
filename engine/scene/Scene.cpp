/*
 * Builds a root node that takes the director's window size as its content size at the moment init
 * runs.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace stage {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point{0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace stage
