/*
 * Turns the path reported by the camera into a sprite and passes it to the first direct child of
 * the running scene that listens. With no listener the answer is dropped silently; with an
 * unreadable picture it is logged and the listener hears nothing.
 */
#include "game/bridge/CameraCallBackObject.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/CameraPictureListener.h"

namespace {

CameraPictureListener* findDelegate() {
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // Looks at direct children only, so a listener nested deeper is not found.
    for (stage::Node* child : scene->getChildren())
        if (auto* delegate = dynamic_cast<CameraPictureListener*>(child)) return delegate;
    return nullptr;
}

}  // namespace

void CameraCallBackObject::sendCameraResult(int /*tag*/, const char* path) {
    std::string file = path ? path : "";
    // A picture rewritten under the same name must be read again.
    stage::TextureCache::getInstance()->removeTextureForKey(file);
    CameraPictureListener* delegate = findDelegate();
    if (!delegate) return;
    stage::Sprite* picture = file.empty() ? nullptr : stage::Sprite::create(file);
    if (!picture) {
        stage::log("CameraCallBackObject: the camera's picture [%s] cannot be read", file.c_str());
        return;
    }
    delegate->callBackForMagicOK(picture);
}
