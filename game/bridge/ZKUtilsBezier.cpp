// Bezier paths from a property list: point records and curves of point numbers.
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionTransform.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Builds lists of actions that move a node along Bezier curves described in a property list. The
// point records are read first, then each curve's text becomes a list of numbers indexing those
// points. A curve is checked before its actions are built, because the builder indexes the points
// without tests of its own. The result holds one inner array per curve, in file order.
struct BezierPoint {
    stage::Point anchor;
    stage::Point in;   // control point coming into the anchor
    stage::Point out;  // control point leaving it
};

// The record's order is anchor, incoming control, outgoing control, separated by '|'. Fields that
// are absent leave their point at its default, and fields after the third are ignored.
BezierPoint parsePoint(const std::string& text) {
    std::vector<std::string> parts;
    ZKUtils::split(text, "|", parts);
    stage::Point p[3];
    for (size_t i = 0; i < parts.size() && i < 3; ++i)
        ZKUtils::parsePositionCString(parts[i].c_str(), p[i].x, p[i].y);
    return BezierPoint{p[0], p[1], p[2]};
}

std::vector<BezierPoint> readPoints(const stage::Array* list) {
    std::vector<BezierPoint> points;
    if (!list) return points;
    for (stage::Ref* item : *list) {
        auto* s = dynamic_cast<stage::String*>(item);
        // An entry that is not a string still adds a point, so the numbers in the curves keep
        // naming the right records.
        points.push_back(parsePoint(s ? s->getString() : ""));
    }
    return points;
}

stage::FiniteTimeAction* segment(float seconds, const stage::Point& c1, const stage::Point& c2,
                                 const stage::Point& end) {
    return stage::BezierTo::create(seconds, stage::BezierConfig{c1, c2, end});
}

// Every number names a point, and every number after the first has a point
// before it whose outgoing control the segment starts with.
bool curveIsValid(const std::vector<int>& numbers, size_t pointCount, bool close) {
    // curveActions reads numbers[0] without a test, so an empty list must be refused here.
    if (numbers.empty()) return false;
    if (close && pointCount == 0) return false;
    size_t last = close ? numbers.size() - 1 : numbers.size();
    for (size_t i = 0; i < numbers.size(); ++i) {
        int k = numbers[i];
        if (i >= last && i > 0) break;  // replaced by the closing segment
        if (k < 0 || static_cast<size_t>(k) >= pointCount) return false;
        // Point 0 can only start a curve: a segment to k takes its first control from point k - 1,
        // and for 0 that index would wrap around.
        if (i > 0 && k == 0) return false;
    }
    return true;
}

// The first action jumps to the starting anchor, and each later number adds one segment lasting
// the full seconds. With three points, close set and numbers 0, 1, 2, 3, the node is placed at 0,
// moves to 1 and 2, and the final 3 is replaced by a segment from the last point back to 0.
stage::Array* curveActions(const std::vector<int>& numbers, const std::vector<BezierPoint>& pts,
                           float seconds, bool close) {
    stage::Array* actions = stage::Array::create();
    actions->addObject(stage::Place::create(pts[static_cast<size_t>(numbers[0])].anchor));
    for (size_t i = 1; i < numbers.size(); ++i) {
        if (close && i + 1 == numbers.size()) {
            actions->addObject(segment(seconds, pts.back().out, pts[0].in, pts[0].anchor));
            break;
        }
        size_t k = static_cast<size_t>(numbers[i]);
        actions->addObject(segment(seconds, pts[k - 1].out, pts[k].in, pts[k].anchor));
    }
    return actions;
}

}  // namespace

// Returns null only when the file gives no dictionary; without a "curves" entry the result is an
// empty array. If "points" is absent, the curves still get their entries, each an empty list.
stage::Array* ZKUtils::readBezierActionPlist(const char* file, float seconds, bool close) {
    stage::Dictionary* root =
        stage::FileUtils::getInstance()->createDictionaryWithContentsOfFile(file ? file : "");
    if (!root) return nullptr;
    std::vector<BezierPoint> points = readPoints(root->get<stage::Array>("points"));
    stage::Array* result = stage::Array::create();
    stage::Array* curves = root->get<stage::Array>("curves");
    if (!curves) return result;
    for (size_t c = 0; c < curves->count(); ++c) {
        auto* text = dynamic_cast<stage::String*>(curves->objectAtIndex(c));
        std::vector<int> numbers;
        parseIntString(text ? text->getCString() : "", numbers);
        if (!curveIsValid(numbers, points.size(), close)) {
            // An empty list keeps the curves after it at their places.
            stage::log(
                "ZKUtils: readBezierActionPlist: %s: curve %zu names a point that is not "
                "there (%zu points)",
                file, c, points.size());
            result->addObject(stage::Array::create());
            continue;
        }
        result->addObject(curveActions(numbers, points, seconds, close));
    }
    return result;
}
