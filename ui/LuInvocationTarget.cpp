// LuInvocationTarget: a reference, or a watch of an ancestor entity. Depends on: engine
// Node, LuEntity.
#include "ui/LuInvocationTarget.h"

#include "engine/core/Node.h"
#include "ui/LuEntity.h"

LuInvocationTarget::~LuInvocationTarget() {
    reset(nullptr);
}

void LuInvocationTarget::reset(eng::Ref* target) {
    if (target) target->retain();
    if (_held && _target) _target->release();
    _target = target;
    _held = target != nullptr;
    _life.reset();
}

eng::Ref* LuInvocationTarget::get() const {
    if (_held) return _target;
    return _life && *_life ? _target : nullptr;
}

void LuInvocationTarget::settle(const eng::Node* holder) {
    eng::Ref* target = get();
    if (!target || !holder) return;
    bool ancestor = false;
    const auto* node = dynamic_cast<const eng::Node*>(target);
    for (const eng::Node* p = holder->getParent(); p && node; p = p->getParent()) {
        if (p == node) {
            ancestor = true;
            break;
        }
    }
    if (_held && ancestor) {
        auto* entity = dynamic_cast<LuEntity*>(target);
        if (!entity) return; // nothing to watch it by: keep the reference
        _life = entity->getLifeToken();
        _held = false;
        // Never the last reference: an ancestor is held by its own parent.
        target->release();
    } else if (!_held && !ancestor) {
        target->retain();
        _held = true;
        _life.reset();
    }
}
