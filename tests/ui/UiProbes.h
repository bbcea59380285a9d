// Test helpers for the UI layer: units and renders that count what reaches them, and a
// running engine scene to put entities on the stage.
#pragma once

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "ui/LuEntity.h"
#include "ui/LuInterfaceUnit.h"
#include "ui/LuRender.h"

#include <functional>
#include <string>
#include <vector>

namespace uitest {

// A plain node that is a unit: counts its forced pauses and resumes.
class ProbeUnit : public eng::Node, public LuInterfaceUnit {
public:
    static ProbeUnit* create() {
        auto* unit = new ProbeUnit();
        unit->autorelease();
        return unit;
    }
    void forcePause() override {
        ++pauses;
        if (onPause) onPause();
    }
    void forceResume() override { ++resumes; }
    int pauses = 0;
    int resumes = 0;
    std::function<void()> onPause;
};

// A render with a fixed size that records every opacity it is given.
class ProbeRender : public LuRender {
public:
    static ProbeRender* create(float w, float h) {
        auto* render = new ProbeRender();
        render->_size = eng::Size(w, h);
        render->autorelease();
        return render;
    }
    eng::Rect getBoundingBox() const override {
        return eng::Rect(getPositionX() - _size.width / 2, getPositionY() - _size.height / 2, _size.width,
                         _size.height);
    }
    const eng::Size& getContentSize() const override { return _size; }
    void setOpacity(uint8_t opacity) override { opacities.push_back(opacity); }
    void onTouchIn() override { looks.push_back('I'); }
    void onTouchOut() override { looks.push_back('O'); }
    void onClick() override { looks.push_back('C'); }
    std::vector<uint8_t> opacities;
    std::string looks; // I = touch in, O = touch out, C = click, in call order

private:
    eng::Size _size;
};

// An entity that counts its forced pauses and resumes (and still passes them on).
class CountingEntity : public LuEntity {
public:
    static CountingEntity* create() {
        auto* entity = new CountingEntity();
        entity->init();
        entity->autorelease();
        return entity;
    }
    void forcePause() override {
        ++pauses;
        LuEntity::forcePause();
    }
    void forceResume() override {
        ++resumes;
        LuEntity::forceResume();
    }
    int pauses = 0;
    int resumes = 0;
};

// A fresh running engine scene; the Director is reset when the fixture ends.
class StageFixture {
public:
    StageFixture() {
        eng::Director::getInstance()->reset();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    ~StageFixture() { eng::Director::getInstance()->reset(); }
    void step(float dt = 1.0f / 60) { eng::Director::getInstance()->stepFrame(dt); }
    eng::Scene* scene = nullptr;
};

} // namespace uitest

#include "ui/LuInterfaceInvocation.h"
#include "ui/LuInterfaceInvocationPoint.h"

namespace uitest {

// Counts its calls; remembers what the render had shown when it ran.
class ProbeInvocation : public eng::Node, public LuInterfaceInvocation {
public:
    static ProbeInvocation* create(const ProbeRender* watched = nullptr) {
        auto* invocation = new ProbeInvocation();
        invocation->_watched = watched;
        invocation->autorelease();
        return invocation;
    }
    void invoke() override {
        ++calls;
        if (_watched) looksAtCall = _watched->looks;
    }
    int calls = 0;
    std::string looksAtCall;

private:
    const ProbeRender* _watched = nullptr;
};

// Records every point it is invoked with.
class ProbePointInvocation : public eng::Node, public LuInterfaceInvocationPoint {
public:
    static ProbePointInvocation* create() {
        auto* invocation = new ProbePointInvocation();
        invocation->autorelease();
        return invocation;
    }
    void invoke(const eng::Vec2& point) override { points.push_back(point); }
    std::vector<eng::Vec2> points;
};

} // namespace uitest
