#include "engine/scene/ClipRect.h"

#include "engine/render/Renderer.h"

namespace stage {

void pushClipRect(Renderer& r, const Rect& rect) {
    (void)r;
    (void)rect;
}

void popClipRect(Renderer& r) {
    (void)r;
}

}  // namespace stage
