// LuEntity: the counted pause, the unit list kept in step with the children, size and
// opacity. Depends on: engine Node.
#include "ui/LuEntity.h"

#include "ui/LuCreate.h"
#include "ui/LuInterfaceRender.h"

#include <algorithm>
#include <cstddef>
#include <typeinfo>

namespace {
// dynamic_cast, remembered per dynamic type: within every object of one type, the base
// asked for lies at the same offset from the base given (or is missing in all of them). A
// program has few node and unit types, so a handful of entries answer nearly every cast
// with two loads and a compare. Engine thread only, like the scene.
template <class To, class From> To* castByType(From* object) {
    if (!object) return nullptr;
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset; // from object to the result
        bool found;
    };
    static Entry cache[8] = {};
    static unsigned next = 0;
    const std::type_info* type = &typeid(*object);
    for (const Entry& e : cache) {
        if (e.type != type) continue;
        return e.found ? reinterpret_cast<To*>(reinterpret_cast<char*>(object) + e.offset) : nullptr;
    }
    To* result = dynamic_cast<To*>(object);
    const std::ptrdiff_t offset = result ? reinterpret_cast<char*>(result) - reinterpret_cast<char*>(object) : 0;
    cache[next++ % 8] = Entry{type, offset, result != nullptr};
    return result;
}
} // namespace

LuEntity* LuEntity::create() {
    auto* entity = new LuEntity();
    return luCreated(entity, entity->init());
}

LuEntity::~LuEntity() {
    // The units are not ours; only the life token is told.
    if (_life) *_life = false;
}

std::shared_ptr<const bool> LuEntity::getLifeToken() {
    if (!_life) _life = std::make_shared<bool>(true);
    return _life;
}

bool LuEntity::init() {
    if (!eng::Node::init()) return false;
    setContentSize(eng::Size(0, 0));
    _pauseCount = 0;
    return true;
}

bool LuEntity::initWithUnitVector(const std::vector<LuInterfaceUnit*>& units) {
    if (!init()) return false;
    for (LuInterfaceUnit* unit : units) addUnit(unit);
    return true;
}

void LuEntity::updateContentSize() {
    eng::Size size(0, 0);
    for (const eng::Node* child : getChildren()) {
        const eng::Size& s = child->getContentSize();
        size.width = std::max(size.width, s.width);
        size.height = std::max(size.height, s.height);
    }
    setContentSize(size);
}

void LuEntity::forcePause() {
    _unitsForcePaused = true;
    if (!_unitsHeld) pauseUnits();
}

void LuEntity::forceResume() {
    _unitsForcePaused = false;
    if (!_unitsHeld) resumeUnits();
}

void LuEntity::setUnitsHeld(bool held) {
    if (held == _unitsHeld) return;
    _unitsHeld = held;
    if (_unitsForcePaused) return; // the count keeps them paused either way
    if (held)
        pauseUnits();
    else
        resumeUnits();
}

void LuEntity::pauseUnits() {
    const std::size_t count = _units.size();
    for (std::size_t i = 0; i < count && i < _units.size(); ++i) {
        LuInterfaceUnit* unit = _units[i];
        if (auto* entity = castByType<LuEntity>(unit))
            entity->pause();
        else
            unit->forcePause();
    }
}

void LuEntity::resumeUnits() {
    const std::size_t count = _units.size();
    for (std::size_t i = 0; i < count && i < _units.size(); ++i) {
        LuInterfaceUnit* unit = _units[i];
        if (auto* entity = castByType<LuEntity>(unit))
            entity->resume();
        else
            unit->forceResume();
    }
}

void LuEntity::addUnit(LuInterfaceUnit* unit) {
    if (!unit) return;
    auto it = std::find(_units.begin(), _units.end(), unit);
    if (it != _units.end()) _units.erase(it);
    _units.push_back(unit);
}

void LuEntity::removeUnit(LuInterfaceUnit* unit) {
    if (!unit) return;
    auto it = std::find(_units.begin(), _units.end(), unit);
    if (it != _units.end()) _units.erase(it);
}

void LuEntity::addChild(eng::Node* child) {
    if (child) addChild(child, child->getLocalZOrder(), child->getTag());
}

void LuEntity::addChild(eng::Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->getTag());
}

void LuEntity::addChild(eng::Node* child, int localZOrder, int tag) {
    if (!child) {
        eng::Node::addChild(child, localZOrder, tag); // the engine logs the refusal
        return;
    }
    const bool wasOrphan = child->getParent() == nullptr && child != this;
    eng::Node::addChild(child, localZOrder, tag);
    // A child the engine refused (it has a parent already) is not registered either.
    if (wasOrphan && child->getParent() == this) {
        if (auto* unit = castByType<LuInterfaceUnit>(child)) addUnit(unit);
    }
    updateContentSize();
}

void LuEntity::removeChild(eng::Node* child, bool cleanup) {
    if (!child) return;
    if (auto* unit = castByType<LuInterfaceUnit>(child)) removeUnit(unit);
    eng::Node::removeChild(child, cleanup);
    updateContentSize();
}

eng::Rect LuEntity::getBoundingBox() const {
    eng::Rect box = eng::Node::getBoundingBox();
    box.origin.x -= box.size.width / 2;
    box.origin.y -= box.size.height / 2;
    return box;
}

void LuEntity::pause() {
    if (_inStageEvent) {
        eng::Node::pause();
        return;
    }
    if (_pauseCount == 0) forcePause();
    ++_pauseCount;
    eng::Node::pause();
}

void LuEntity::resume() {
    if (_inStageEvent) {
        eng::Node::resume();
        return;
    }
    _pauseCount = std::max(0, _pauseCount - 1);
    if (_pauseCount == 0) forceResume();
    eng::Node::resume();
}

void LuEntity::setOpacity(uint8_t opacity) {
    eng::Node::setOpacity(opacity);
    // Copies: a setOpacity may not change the lists, but stay safe if it does.
    const std::vector<eng::Node*> children = getChildren();
    for (eng::Node* child : children) child->setOpacity(opacity);
    const std::vector<LuInterfaceUnit*> units = _units;
    for (LuInterfaceUnit* unit : units)
        if (auto* render = castByType<LuInterfaceRender>(unit)) render->setOpacity(opacity);
}

void LuEntity::onEnter() {
    if (!_stageKeepsPauseCount) {
        eng::Node::onEnter();
        return;
    }
    // The flag covers only this node's own resume(): children enter through their own
    // onEnter, and the node's resume() is the last step of eng::Node::onEnter.
    const bool outer = _inStageEvent;
    _inStageEvent = true;
    eng::Node::onEnter();
    _inStageEvent = outer;
}

void LuEntity::onExit() {
    if (!_stageKeepsPauseCount) {
        eng::Node::onExit();
        return;
    }
    const bool outer = _inStageEvent;
    _inStageEvent = true;
    eng::Node::onExit();
    _inStageEvent = outer;
}
