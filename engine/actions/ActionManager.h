// Runs the actions of every node. A scheduler client: the Director schedules its update
// first, so actions advance before any other timer of the frame. Depends on: Action, Node.
//
// - an action retains its target (and is retained) while it runs;
// - per-target pause: a paused target's actions do not advance;
// - each frame a target's actions step in the order they were started; an action started
//   during the update first steps in the next one; a finished action is stopped and
//   dropped after its step;
// - stopping actions (even the running one, e.g. by RemoveSelf) during the update is safe:
//   the objects are released once the update is over.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // `paused` is the target's state when it has no running action yet. An action that is
    // running (on any node) is refused with a log line; a finished one may run again.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions; // nullptr = removed during an update
        bool paused = false;
        bool removed = false;
    };

    Entry* find(const Node* target) const;
    void detachAction(Entry* entry, std::size_t index);
    void dropEntryIfEmpty(Entry* entry);
    void flushDeferred();
    // Entries are reused, with their lists' storage: a target's first action allocates
    // nothing once the manager has run a while.
    Entry* takeEntry(Node* target, bool paused);
    void recycleEntry(Entry* entry);

    std::vector<Entry*> _entries; // first-action order
    std::unordered_map<const Node*, Entry*> _byTarget;
    std::vector<Action*> _deferredActions;
    std::vector<Node*> _deferredTargets;
    std::vector<Entry*> _spareEntries;
    bool _updating = false;
};

} // namespace eng
