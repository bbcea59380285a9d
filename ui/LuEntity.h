// An on-screen object made of behaviour units (renders, touch behaviours, invocations):
// a node that pauses and resumes its units together, passes opacity to its renders and
// takes its size from its children. Depends on: engine Node, LuInterfaceUnit.
#pragma once

#include "engine/core/Node.h"
#include "ui/LuInterfaceUnit.h"

#include <cstdint>
#include <memory>
#include <vector>

class LuEntity : public eng::Node, public LuInterfaceUnit {
public:
    static LuEntity* create();

    bool init() override;

    // Content size = the largest width and the largest height among the children's content
    // sizes (unscaled, positions ignored); 0 x 0 without children.
    virtual void updateContentSize();
    // init, then registers the units in order.
    virtual bool initWithUnitVector(const std::vector<LuInterfaceUnit*>& units);
    virtual bool isPaused() const { return _pauseCount > 0; }
    int getPauseCount() const { return _pauseCount; }

    // Passes the pause (resume) to every unit: an entity unit gets the counted pause()
    // (resume()), any other unit its forcePause() (forceResume()).
    // NOTE: walks the list with the length it had at the start; a unit must not add or
    // remove units of this entity from its forced pause.
    void forcePause() override;
    void forceResume() override;

    // Null is ignored. A unit added again moves to the end. The list holds no reference.
    virtual void addUnit(LuInterfaceUnit* unit);
    // Null and unknown units are ignored.
    virtual void removeUnit(LuInterfaceUnit* unit);
    const std::vector<LuInterfaceUnit*>& getUnits() const { return _units; }

    // A child that is a unit is also registered (moved to the end of the list).
    void addChild(eng::Node* child) override;
    void addChild(eng::Node* child, int localZOrder) override;
    void addChild(eng::Node* child, int localZOrder, int tag) override;
    void removeChild(eng::Node* child, bool cleanup = true) override;

    // The node's box in the parent's space moved by half its size to the left and down:
    // children sit around the entity's origin, so the box is centred on its position.
    eng::Rect getBoundingBox() const override;

    // The counted pause. Only the first of nested pauses runs forcePause(), only the resume
    // that brings the count back to 0 runs forceResume() (also when it was 0 already).
    // The node's own timers, actions and listeners follow every call.
    // NOTE: the engine calls these on entering (resume) and leaving (pause) the stage, so
    // entering undoes one pause: an entity paused before it first enters the stage is
    // resumed by the entry.
    void pause() override;
    void resume() override;

    // Own opacity, then every child node's, then every render unit's (a render that is
    // also a child gets it twice).
    void setOpacity(uint8_t opacity) override;

    // False once the entity is destroyed: a holder that keeps no reference (an invocation
    // aimed at the screen it sits on) tells from it whether the entity still exists.
    std::shared_ptr<const bool> getLifeToken();

    void onEnter() override;
    void onExit() override;

protected:
    LuEntity() = default;
    ~LuEntity() override;

    // For entities whose pause count is a state of their own (the sound and music switches,
    // the scene): entering and leaving the stage then pause and resume the node only and
    // leave the count and the units alone.
    void setStageKeepsPauseCount(bool keep) { _stageKeepsPauseCount = keep; }

    // A reason of its own, outside the count, to keep the units paused (a hidden button):
    // the units run only while it is off and the count is 0, whatever the order of calls.
    void setUnitsHeld(bool held);
    bool areUnitsHeld() const { return _unitsHeld; }

private:
    int _pauseCount = 0;
    std::vector<LuInterfaceUnit*> _units;
    bool _stageKeepsPauseCount = false;
    bool _inStageEvent = false;
    bool _unitsHeld = false;
    bool _unitsForcePaused = false; // where the last forcePause / forceResume left the units
    std::shared_ptr<bool> _life;    // made on first request
    void pauseUnits();
    void resumeUnits();
};
