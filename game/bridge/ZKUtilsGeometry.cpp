// Geometry and collection helpers, and design units to device pixels.
#include <cmath>
#include <cstdarg>

#include "engine/base/AffineTransform.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/bridge/ZKUtils.h"

// Does small sums on points, angles and boxes, copies arrays of strings, colours and points, and
// converts between design units and device pixels. World boxes build on one another: the
// single-node version does the transform and the combining ones join its results. The clone
// functions hand out separately allocated elements that must go back through the matching delete,
// clear or release function. The unit conversions read scale and viewport from the Director at
// each call, so a result holds only while those stay the same.
void ZKUtils::ccpAdd(stage::Point& a, const stage::Point& b) {
    a.x += b.x;
    a.y += b.y;
}

void ZKUtils::zoomRect(stage::Rect& rect, float factor) {
    // The centre has to be read before the size changes. A 10 by 20 box at (0, 0) zoomed by 2
    // becomes 20 by 40 at (-5, -10), still centred on (5, 10).
    stage::Point centre = rect.center();
    rect.size.width *= factor;
    rect.size.height *= factor;
    rect.origin = {centre.x - rect.size.width / 2, centre.y - rect.size.height / 2};
}

// Gives the slope of the line through both points, not a direction: swapping p and q flips both
// signs and leaves the result unchanged. Equal points give 0.
float ZKUtils::twoPointRadian(const stage::Point& p, const stage::Point& q) {
    float dx = p.x - q.x;
    float dy = p.y - q.y;
    if (dy == 0) return 0;
    if (dx == 0) return static_cast<float>(M_PI / 2);
    return std::atan(dy / dx);
}

// Gives the direction from q to p, from 0 up to but not including 2 pi. With p at (0, 0) and q at
// (0, 1), atan2 gives -pi / 2, which becomes 3 pi / 2. Equal points give pi.
float ZKUtils::twoPointRadianNormal(const stage::Point& p, const stage::Point& q) {
    float dx = p.x - q.x;
    float dy = p.y - q.y;
    if (dx == 0 && dy == 0) return static_cast<float>(M_PI);
    float a = std::atan2(dy, dx);
    if (a < 0) a += static_cast<float>(2 * M_PI);
    // A tiny negative angle rounds up to exactly 2 pi in float.
    return a >= static_cast<float>(2 * M_PI) ? 0.0f : a;
}

// The smaller angle between two headings, without sign: 10 and 350 differ by -340, which gives 20.
// The inputs must lie no more than 360 apart, as just one turn is corrected.
float ZKUtils::subDegree(float a, float b) {
    float d = a - b;
    if (d < -180) return d + 360;
    if (d < 0) return -d;
    if (d > 180) return 360 - d;
    return d;
}

stage::Rect ZKUtils::calculateAABBInWorld(stage::Node* node) {
    if (!node) return stage::Rect();
    stage::Rect box = node->getBoundingBox();
    stage::Node* parent = node->getParent();
    // The bounding box is already in the parent's space, so the parent's transform is applied; the
    // node's own would count its position and scale twice.
    return parent ? parent->nodeToWorldTransform().apply(box) : box;
}

stage::Rect ZKUtils::combineAABBInWorld(const stage::Rect& rect, stage::Node* node) {
    return rect.unionWithRect(calculateAABBInWorld(node));
}

// The list must end with a null node pointer, the loop's one way to stop. A null first node
// returns before any further argument is read.
stage::Rect ZKUtils::combineAABBInWorld(stage::Node* first, ...) {
    stage::Rect box = calculateAABBInWorld(first);
    if (!first) return box;
    va_list nodes;
    va_start(nodes, first);
    for (auto* n = va_arg(nodes, stage::Node*); n; n = va_arg(nodes, stage::Node*))
        box = combineAABBInWorld(box, n);
    va_end(nodes);
    return box;
}

void ZKUtils::setNodeAnchorPoint(stage::Node* node, const stage::Point& anchor) {
    if (!node) return;
    // The position is where the anchor sits: moving the anchor by d moves the
    // point that must stay put by d times the scaled size.
    stage::Point old = node->getAnchorPoint();
    const stage::Size& size = node->getContentSize();
    stage::Point p = node->getPosition();
    node->setAnchorPoint(anchor);
    // With a width of 100 and a scale of 2, moving the anchor from 0 to 0.5 shifts x by 100.
    node->setPosition(p.x + (anchor.x - old.x) * size.width * node->getScaleX(),
                      p.y + (anchor.y - old.y) * size.height * node->getScaleY());
}

bool ZKUtils::isVisibleInParent(stage::Node* node) {
    // One hidden ancestor is enough to hide the node, so the walk goes up to the root.
    for (stage::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

// --- collections ---------------------------------------------------------------------

void ZKUtils::vectorToArray(const std::vector<std::string>& list, const char** out) {
    // The pointers are borrowed from the strings in the list, so they are valid only while it is
    // neither changed nor destroyed. The caller provides at least list.size() slots.
    for (size_t i = 0; i < list.size(); ++i) out[i] = list[i].c_str();
}

void ZKUtils::arrayToVector(const char* const* array, int count, std::vector<std::string>& out) {
    for (int i = 0; i < count; ++i) out.emplace_back(array[i] ? array[i] : "");
}

void ZKUtils::vectorCopy(const std::vector<std::string>& from, std::vector<std::string>& to,
                         bool append) {
    // Without append the strings go in front and the old ones stay: {a, b} into {c} gives {a, b,
    // c}. The two vectors must be different objects.
    to.insert(append ? to.end() : to.begin(), from.begin(), from.end());
}

stage::Color4B** ZKUtils::cloneColorArray(const stage::Color4B* colors, int count) {
    if (!colors || count <= 0) return nullptr;
    auto** copies = new stage::Color4B*[static_cast<size_t>(count)];
    for (int i = 0; i < count; ++i) copies[i] = new stage::Color4B(colors[i]);
    return copies;
}

void ZKUtils::deleteColorArray(stage::Color4B** colors, int count) {
    if (!colors) return;
    // Each colour has its own new and the table a new[], so both forms of delete are needed, with
    // the count given to cloneColorArray.
    for (int i = 0; i < count; ++i) delete colors[i];
    delete[] colors;
}

std::vector<stage::Point*> ZKUtils::cloneCcpArray(const std::vector<stage::Point*>& points) {
    std::vector<stage::Point*> copies;
    // A null entry becomes a default point, so indexes match those of the source.
    for (const stage::Point* p : points)
        copies.push_back(new stage::Point(p ? *p : stage::Point()));
    return copies;
}

void ZKUtils::clearCcpArray(std::vector<stage::Point*>& points) {
    for (stage::Point* p : points) delete p;
    points.clear();
}

// For a vector that was itself made with new; clearCcpArray empties one that stays in use.
void ZKUtils::releaseCcpArray(std::vector<stage::Point*>* points) {
    if (!points) return;
    clearCcpArray(*points);
    delete points;
}

// --- design units and device pixels -------------------------------------------------

namespace {

// With an origin of 20 and a scaled value of 100, the results are 100 without origin, 140 with it
// twice and 120 otherwise. The cast comes after the sum and cuts toward zero.
int aligned(float origin, float scaled, int alignment) {
    switch (alignment) {
        case ZKAlignmentNoOrigin:
            return static_cast<int>(scaled);
        case ZKAlignmentTwiceOrigin:
            return static_cast<int>(origin + scaled + origin);
        default:
            return static_cast<int>(origin + scaled);
    }
}

}  // namespace

int ZKUtils::design2RuntimeX(float x, int alignment) {
    const stage::Director* d = stage::Director::getInstance();
    return aligned(d->getViewportRect().origin.x, d->getScaleX() * x, alignment);
}

int ZKUtils::design2RuntimeY(float y, int alignment) {
    const stage::Director* d = stage::Director::getInstance();
    return aligned(d->getViewportRect().origin.y, d->getScaleY() * y, alignment);
}

// A length has no place on the screen, so the viewport origin stays out of it.
int ZKUtils::design2RuntimeW(float w) {
    return static_cast<int>(w * stage::Director::getInstance()->getScaleX());
}

int ZKUtils::design2RuntimeH(float h) {
    return static_cast<int>(h * stage::Director::getInstance()->getScaleY());
}

// Stays in float, but cannot restore what design2RuntimeW cut off: at a scale of 1.5, 7 becomes
// 10, and 10 comes back as about 6.67.
float ZKUtils::runtime2DesignW(float w) {
    return w / stage::Director::getInstance()->getScaleX();
}

float ZKUtils::runtime2DesignH(float h) {
    return h / stage::Director::getInstance()->getScaleY();
}
