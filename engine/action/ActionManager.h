#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace stage {

class Action;
class ActionTarget;

// Runs actions on their nodes, once per frame. It retains every action it runs
// and the node while that node has actions, so a node removed by its own action
// is not freed under it. Adding or removing actions (or whole targets) from
// inside a step is safe: actions added during update() start stepping on the
// next frame.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target. `paused` applies when the
    // target has no actions yet; otherwise the target keeps its state.
    void addAction(Action* action, ActionTarget* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(ActionTarget* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, ActionTarget* target);
    Action* getActionByTag(int tag, const ActionTarget* target) const;
    size_t numberOfRunningActionsInTarget(const ActionTarget* target) const;

    void pauseTarget(ActionTarget* target);
    void resumeTarget(ActionTarget* target);
    bool isTargetPaused(const ActionTarget* target) const;

    void update(float dt);

private:
    struct Element;
    Element* find(const ActionTarget* target) const;
    void detach(Element* e, size_t index);
    void purge();

    std::vector<std::unique_ptr<Element>> elements_;  // in order of arrival
    std::unordered_map<const ActionTarget*, Element*> index_;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace stage
