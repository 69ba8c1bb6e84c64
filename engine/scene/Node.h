#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/action/ActionTarget.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace stage {

class Action;
class GLProgram;
class Renderer;
class Scheduler;
class ActionManager;
class Touch;

// The scene-graph node. A node owns its children (retained), draws itself in
// draw() and its subtree in visit(): children with z < 0, itself, then the rest,
// in z order with ties kept in the order they were added.
class Node : public ActionTarget {
public:
    static Node* create();
    ~Node() override;
    Node* asNode() override { return this; }
    virtual bool init();

    // --- geometry -----------------------------------------------------------
    void setPosition(const Point& p) override;
    void setPosition(float x, float y) { setPosition(Point{x, y}); }
    const Point& getPosition() const override { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point{x, position_.y}); }
    void setPositionY(float y) { setPosition(Point{position_.x, y}); }

    virtual void setAnchorPoint(const Point& p);
    const Point& getAnchorPoint() const { return anchorPoint_; }
    Point getAnchorPointInPoints() const;
    // Layers and scenes place their origin at their position (anchor ignored).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx) override;
    void setScaleY(float sy) override;
    float getScale() const { return scaleX_; }
    float getScaleX() const override { return scaleX_; }
    float getScaleY() const override { return scaleY_; }

    // Degrees, clockwise as on screen.
    void setRotation(float degrees) override;
    float getRotation() const override { return rotation_; }

    void setVisible(bool v) override;
    bool isVisible() const { return visible_; }

    // Rectangle of the content in the parent's space.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    AffineTransform nodeToParentTransform() const;
    // The transform this node would have at `position` (and with `scaleX`,
    // `scaleY` and the normalised `anchor` instead of its own; its rotation
    // kept): for drawing it elsewhere (RenderTexture::drawNode) without moving it.
    AffineTransform transformAt(const Point& position) const;
    AffineTransform transformAt(const Point& position, float scaleX, float scaleY,
                                const Point& anchor) const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& world) const;
    Point convertToWorldSpace(const Point& local) const;
    // As above, relative to the anchor point.
    Point convertToNodeSpaceAR(const Point& world) const;
    Point convertToWorldSpaceAR(const Point& local) const;
    // Where a touch is, in this node's space (and relative to the anchor).
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- tree ---------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup) override;
    virtual void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    int getZOrder() const { return zOrder_; }
    void setZOrder(int z);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Retained.
    Ref* getUserObject() const { return userObject_; }
    void setUserObject(Ref* obj);
    void* getUserData() const { return userData_; }
    void setUserData(void* d) { userData_ = d; }
    const std::string& getName() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // --- life cycle ---------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void cleanup();  // stops actions and scheduled callbacks, recursively
    bool isRunning() const { return running_; }

    // --- colour -------------------------------------------------------------
    void setColor(const Color3B& c) override;
    const Color3B& getColor() const override { return color_; }
    void setOpacity(uint8_t o) override;
    uint8_t getOpacity() const override { return opacity_; }
    // Children multiply their colour/opacity by ours when cascading is on.
    void setCascadeOpacityEnabled(bool on);
    void setCascadeColorEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- actions ------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // --- scheduling (callbacks keyed by name per node) ------------------------
    using SchedFunc = std::function<void(float dt)>;
    // repeat: extra runs after the first (kRepeatForever for endless).
    void schedule(SchedFunc fn, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(SchedFunc fn, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Per-frame update(dt), in priority order among nodes.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    static constexpr unsigned kRepeatForever = 0xffffffffu - 1;

    // --- drawing ------------------------------------------------------------
    // visit() walks the subtree; draw() renders this node only. `parent` is the
    // transform from the parent's space to the target surface.
    virtual void visit(Renderer& r, const AffineTransform& parent);
    virtual void draw(Renderer& r, const AffineTransform& world);
    // Visit into the current render target with the node's full world transform.
    void visit(Renderer& r);
    GLProgram* getShaderProgram() const { return shaderProgram_; }
    void setShaderProgram(GLProgram* program);  // retained

    // Order of arrival, used to keep equal z values stable.
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

protected:
    Node();
    void sortChildrenIfNeeded() const;
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    Point position_;
    Point anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    int zOrder_ = 0;
    int tag_ = -1;
    unsigned orderOfArrival_ = 0;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool reorderDirty_ = false;
    Ref* userObject_ = nullptr;
    void* userData_ = nullptr;
    std::string name_;
    Color3B color_ = Color3B::white();
    Color3B displayedColor_ = Color3B::white();
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    GLProgram* shaderProgram_ = nullptr;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;

private:
    friend class RenderTexture;
    // While a render texture draws the node somewhere else: the transform it
    // reads as its own, for that one pass.
    const AffineTransform* drawnAs_ = nullptr;
};

}  // namespace stage
