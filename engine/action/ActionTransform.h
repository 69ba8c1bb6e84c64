#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace stage {

// Moves the target from where it is when started to an absolute position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    bool init(float duration, const Point& position);
    MoveTo* clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;

protected:
    Point end_;
    Point start_;
};

// Moves the target by an offset from where it is when started.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    bool init(float duration, const Point& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;

private:
    Point delta_;
    Point start_;
    Point end_;
};

// Scales to an absolute factor (uniform or per axis).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

// Multiplies the scale it finds by a factor (uniform or per axis).
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;

private:
    float byX_ = 1, byY_ = 1;
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

// Turns to an absolute angle in degrees and ends on that angle itself. The way
// there is at most half a turn for a target within one turn, and one turn less
// than the plain difference beyond that (0 to 720 turns once, 0 to 1080 twice).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;

private:
    float dest_ = 0;
    float start_ = 0;
    float diff_ = 0;
};

// Turns by an angle in degrees (clockwise for positive values).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;

private:
    float angle_ = 0;
    float start_ = 0;
    float end_ = 0;
};

// A cubic curve: from the start through two control points to the end.
struct BezierConfig {
    Point controlPoint1;
    Point controlPoint2;
    Point endPosition;
};

// Follows a cubic curve whose points are offsets from the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;

protected:
    // Offsets of the curve relative to start_ (BezierTo fills them on start).
    BezierConfig curve_;
    Point start_;
    Point end_;  // exact final position
};

// Follows a cubic curve given in absolute positions.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(ActionTarget* target) override;

private:
    BezierConfig absolute_;
};

}  // namespace stage
