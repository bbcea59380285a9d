// The target of an invocation: one reference, except while the target is an entity that
// holds the invocation in its own subtree (a button aimed at the screen it sits on). There
// a reference would be a cycle that keeps a popped screen alive for ever, so the target is
// only watched through its life token; the screen's own holders decide when it goes.
// Depends on: engine Node and Ref, LuEntity.
#pragma once

#include "engine/core/Ref.h"

#include <memory>

namespace eng {
class Node;
}

class LuInvocationTarget {
public:
    LuInvocationTarget() = default;
    ~LuInvocationTarget();
    LuInvocationTarget(const LuInvocationTarget&) = delete;
    LuInvocationTarget& operator=(const LuInvocationTarget&) = delete;

    // Holds one reference to `target` (null clears).
    void reset(eng::Ref* target);
    // Called when the invocation `holder` enters the stage: the reference is given up for a
    // watch when the target is an entity among the holder's ancestors, and taken again
    // when a watched target is alive but no longer one of them.
    void settle(const eng::Node* holder);
    // The target, or null when there is none or a watched one is gone.
    eng::Ref* get() const;

private:
    eng::Ref* _target = nullptr;
    bool _held = false;                // one reference taken
    std::shared_ptr<const bool> _life; // the watched entity's life, while not held
};
