#include "engine/platform/HeadlessGLView.h"

#include "engine/base/Log.h"

namespace stage {

// A page always has its canvas; there is no display-less context to make.
HeadlessGLView* HeadlessGLView::create(int, int) {
    log("HeadlessGLView: a page draws into its canvas only");
    return nullptr;
}

HeadlessGLView::~HeadlessGLView() = default;

void HeadlessGLView::makeCurrent() {}

void HeadlessGLView::present() {}

bool HeadlessGLView::init(int, int) {
    return false;
}

}  // namespace stage
