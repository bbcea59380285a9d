// A behaviour unit of an entity: something the entity pauses and resumes with itself.
// Depends on: nothing.
#pragma once

// NOTE: never destroyed through this interface (the destructor is protected and not
// virtual); units live as nodes of the scene graph or through whoever registered them.
class LuInterfaceUnit {
public:
    virtual void forcePause() {}
    virtual void forceResume() {}

protected:
    LuInterfaceUnit() = default;
    LuInterfaceUnit(const LuInterfaceUnit&) = default;
    LuInterfaceUnit& operator=(const LuInterfaceUnit&) = default;
    ~LuInterfaceUnit() = default;
};
