/*
 * Steps the running actions of many nodes once per frame and owns a reference to both while they
 * run. An element per node sits in a vector that fixes the stepping order, and a map finds it by
 * node. Actions may add or remove others while being stepped, so during update() a removal just
 * empties its slot and sets a flag, and purge() compacts the lists after the walk. Outside
 * update() a removal takes effect at once. References are dropped after the tables are consistent,
 * because a release can call back in.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/ActionTarget.h"
#include "engine/base/Log.h"

namespace stage {

// One node and its running actions. While the manager is updating, removed
// actions leave a null slot and empty elements stay in place; purge() tidies
// both up afterwards.
struct ActionManager::Element {
    ActionTarget* target = nullptr;  // retained
    std::vector<Action*> actions;    // retained; null = removed during update
    // Pausing is per node: it holds back the whole list, not single actions.
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Releasing may destroy nodes that call back into us; leave nothing behind
    // for them to find.
    std::vector<std::unique_ptr<Element>> all;
    // With the lists moved out and the index cleared, a call back during the releases finds no
    // target and returns.
    all.swap(elements_);
    index_.clear();
    for (auto& e : all) {
        for (Action* a : e->actions) {
            if (a) a->release();
        }
        e->target->release();
    }
}

ActionManager::Element* ActionManager::find(const ActionTarget* target) const {
    // The raw pointer stays good while elements_ grows, because the vector moves the unique_ptrs
    // and not the elements. Null is never a key, as addAction() refuses it, so looking up null
    // finds nothing.
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, ActionTarget* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    // An element whose slots were all emptied earlier in the same update is still found and
    // reused; it then keeps its paused state and purge() leaves it in place.
    Element* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Element>();
        e = owned.get();
        e->target = target;
        e->paused = paused;
        target->retain();
        elements_.push_back(std::move(owned));
        index_[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    // Comes last, so that the action is already retained and listed if starting it calls back into
    // the manager.
    action->startWithTarget(target);
}

void ActionManager::detach(Element* e, size_t index) {
    Action* a = e->actions[index];
    if (updating_) {
        // Erasing would shift later actions under the index update() is using. With slots A, B, C
        // and B removed by A, slot 1 turns null and C is still stepped at slot 2.
        e->actions[index] = nullptr;
        dirty_ = true;
        a->release();
        return;
    }
    e->actions.erase(e->actions.begin() + static_cast<std::ptrdiff_t>(index));
    ActionTarget* target = nullptr;
    if (e->actions.empty()) {
        // Copied because erasing the element below destroys e. The node is released after the
        // action, as this may be its last reference.
        target = e->target;
        index_.erase(target);
        elements_.erase(std::find_if(elements_.begin(), elements_.end(),
                                     [e](const auto& p) { return p.get() == e; }));
    }
    a->release();
    if (target) target->release();
}

void ActionManager::removeAllActions() {
    // Works from a copy, since outside an update each removal erases from elements_.
    std::vector<ActionTarget*> targets;
    for (const auto& e : elements_) targets.push_back(e->target);
    for (ActionTarget* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::removeAllActionsFromTarget(ActionTarget* target) {
    Element* e = find(target);
    if (!e) return;
    if (updating_) {
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i]) detach(e, i);
        }
        return;
    }
    std::vector<Action*> actions;
    // The actions are taken out and the element unlinked before anything is released, so a
    // destructor that calls back cannot reach a half-removed entry.
    actions.swap(e->actions);
    index_.erase(target);
    elements_.erase(std::find_if(elements_.begin(), elements_.end(),
                                 [e](const auto& p) { return p.get() == e; }));
    for (Action* a : actions) a->release();
    target->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it != e->actions.end()) detach(e, static_cast<size_t>(it - e->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, ActionTarget* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            detach(e, i);
            // Only the oldest match goes. Returning at once is also required: outside an update,
            // detach() may just have destroyed e.
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const ActionTarget* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const ActionTarget* target) const {
    Element* e = find(target);
    if (!e) return 0;
    // Emptied slots are not counted: three slots with one removed during this update give 2.
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

void ActionManager::pauseTarget(ActionTarget* target) {
    // Without running actions there is no element and the call has no effect; the next addAction()
    // then sets the state from its own argument.
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(ActionTarget* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const ActionTarget* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    // An action that calls update() from its step would otherwise step the lists a second time in
    // the same frame.
    if (updating_) return;
    updating_ = true;
    // Elements and actions added during the walk wait for the next frame.
    const size_t count = elements_.size();
    for (size_t i = 0; i < count; ++i) {
        Element* e = elements_[i].get();
        const size_t actions = e->actions.size();
        // The pause flag is read before each action, so one that pauses its node holds back the
        // rest of the list in this same frame.
        for (size_t j = 0; j < actions && !e->paused; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            // The step may remove this action (or all of the node's); keep it
            // alive until it returns.
            RefPtr<Action> hold(a);
            a->step(dt);
            // The slot is compared again because step() may have removed the action, and once more
            // after stop() for the same reason. Without the checks detach() could meet an empty
            // slot.
            if (e->actions[j] == a && a->isDone()) {
                a->stop();
                if (e->actions[j] == a) detach(e, j);
            }
        }
    }
    updating_ = false;
    if (dirty_) purge();
}

void ActionManager::purge() {
    dirty_ = false;
    std::vector<ActionTarget*> released;
    for (auto& e : elements_) {
        // Slots A, null, C become A, C. A list of nulls becomes empty, and its node is noted
        // before the element holding the pointer is erased.
        std::erase(e->actions, nullptr);
        if (e->actions.empty()) {
            released.push_back(e->target);
            index_.erase(e->target);
        }
    }
    std::erase_if(elements_, [](const auto& e) { return e->actions.empty(); });
    // Last, as a node freed here may call back into the manager.
    for (ActionTarget* t : released) t->release();
}

}  // namespace stage
