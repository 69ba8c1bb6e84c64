#pragma once

#include "engine/scene/Scene.h"

// A new scene holding a new layer of type L, initialised; the scene stays
// empty when the layer's init fails.
template <class L>
stage::Scene* sceneOf() {
    stage::Scene* scene = stage::Scene::create();
    auto* layer = new L();
    if (layer->init()) scene->addChild(layer);
    layer->release();
    return scene;
}
