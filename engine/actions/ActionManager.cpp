// ActionManager: per-target action lists with deferred removal during an update.
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <algorithm>

namespace eng {
namespace {
// Steps the actions of unpaused targets once per update and drops those that are done. An Entry
// holds one target's actions; _entries gives the stepping order and _byTarget the lookup, and
// addAction and dropEntryIfEmpty keep the two in line. The manager retains each action, and each
// target once per entry. While _updating is set, removal clears slots and queues releases, so the
// running loops keep valid indices; flushDeferred then compacts the lists and does the releases.
const char* kTag = "ActionManager";
constexpr std::size_t kMaxSpareEntries = 256; // enough for a busy scene; more is memory held for nothing
}

ActionManager::~ActionManager() {
    // Runs first, as it moves live entries to the spare list that is freed next.
    removeAllActions();
    for (Entry* e : _spareEntries) delete e;
}

ActionManager::Entry* ActionManager::takeEntry(Node* target, bool paused) {
    Entry* entry;
    if (_spareEntries.empty()) {
        entry = new Entry();
    } else {
        entry = _spareEntries.back();
        _spareEntries.pop_back();
    }
    entry->target = target;
    entry->paused = paused;
    entry->removed = false;
    return entry;
}

void ActionManager::recycleEntry(Entry* entry) {
    if (_spareEntries.size() >= kMaxSpareEntries) {
        delete entry;
        return;
    }
    // clear() keeps the vector's capacity, so a reused entry can take actions without allocating
    // again.
    entry->actions.clear();
    entry->target = nullptr;
    _spareEntries.push_back(entry);
}

// Removed entries are already out of the map, so a target emptied during an update and given a new
// action gets a fresh entry.
ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ENG_WARN(kTag, "addAction: null action or target");
        return;
    }
    if (action->getTarget()) {
        // Starting it again would reset the run in progress.
        ENG_WARN(kTag, "addAction: the action is already running");
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        // paused counts for a new entry; a target that already has one keeps its own state. One
        // retain covers the entry, however many actions it gets.
        entry = takeEntry(target, paused);
        target->retain();
        _entries.push_back(entry);
        _byTarget[target] = entry;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detachAction(Entry* entry, std::size_t index) {
    Action* action = entry->actions[index];
    if (!action) return;
    if (_updating) {
        // Erasing would shift the slots update() is walking, so the slot is nulled and the release
        // waits for flushDeferred.
        entry->actions[index] = nullptr;
        _deferredActions.push_back(action);
    } else {
        entry->actions.erase(entry->actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Stopped after it has left the list and before its release, so stop() runs on a live object.
    action->stop();
    if (!_updating) action->release();
}

void ActionManager::dropEntryIfEmpty(Entry* entry) {
    if (entry->removed) return;
    for (Action* a : entry->actions)
        if (a) return;
    // Also keeps a second call from queueing the target's release twice.
    entry->removed = true;
    _byTarget.erase(entry->target);
    if (_updating) {
        _deferredTargets.push_back(entry->target);
        return;
    }
    _entries.erase(std::remove(_entries.begin(), _entries.end(), entry), _entries.end());
    // Copied first, because recycleEntry clears the field or deletes the entry.
    Node* target = entry->target;
    recycleEntry(entry);
    target->release(); // may destroy the node, which calls back here harmlessly
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    detachAction(entry, static_cast<std::size_t>(it - entry->actions.begin()));
    dropEntryIfEmpty(entry);
}

// Removes the first match; further actions with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            detachAction(entry, i);
            break;
        }
    }
    dropEntryIfEmpty(entry);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    if (_updating) {
        for (std::size_t i = 0; i < entry->actions.size(); ++i) detachAction(entry, i);
    } else {
        // Stopping may remove more actions of this target: take the list first.
        std::vector<Action*> actions;
        actions.swap(entry->actions);
        for (Action* a : actions) a->stop();
        for (Action* a : actions) a->release();
    }
    dropEntryIfEmpty(entry);
}

void ActionManager::removeAllActions() {
    // Targets are collected first because removal changes _entries.
    std::vector<Node*> targets;
    for (Entry* e : _entries)
        if (!e->removed) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Entry* entry = find(target))
        for (Action* a : entry->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                                  [](const Action* a) { return a != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& kv : _byTarget) n += getNumberOfRunningActionsInTarget(kv.first);
    return n;
}

// A target without actions has no entry, so pausing it leaves no trace for actions added later.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    if (_updating) return; // no nested updates
    // The destructor ends the update on any way out of the loop. The flag is cleared before the
    // flush, so removals triggered by its releases are carried out at once.
    struct Guard {
        ActionManager* self;
        ~Guard() {
            self->_updating = false;
            self->flushDeferred();
        }
    } guard{this};
    _updating = true;
    // Entries and actions added meanwhile lie beyond the counts taken here.
    const std::size_t entryCount = _entries.size();
    for (std::size_t i = 0; i < entryCount; ++i) {
        Entry* entry = _entries[i];
        const std::size_t actionCount = entry->actions.size();
        // With 3 actions at the start, a fourth added during a step waits for the next update; a
        // target paused or removed midway gets no further steps in this pass.
        for (std::size_t j = 0; j < actionCount && !entry->removed && !entry->paused; ++j) {
            Action* action = entry->actions[j];
            if (!action) continue;
            action->step(dt);
            // step() may have removed this action, in which case its slot is null and it must not
            // be detached again. It is still alive to ask, as its release is deferred.
            if (entry->actions[j] == action && action->isDone()) detachAction(entry, j);
        }
        dropEntryIfEmpty(entry);
    }
}

void ActionManager::flushDeferred() {
    for (Entry* e : _entries)
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
    std::vector<Entry*> dead;
    // Stable, so the remaining targets keep their stepping order.
    auto keep = std::stable_partition(_entries.begin(), _entries.end(), [](const Entry* e) { return !e->removed; });
    dead.assign(keep, _entries.end());
    _entries.erase(keep, _entries.end());
    for (Entry* e : dead) recycleEntry(e);
    // Releasing may destroy nodes and actions whose destructors call back here.
    std::vector<Action*> actions;
    actions.swap(_deferredActions);
    std::vector<Node*> targets;
    targets.swap(_deferredTargets);
    for (Action* a : actions) a->release();
    for (Node* t : targets) t->release();
}

} // namespace eng
