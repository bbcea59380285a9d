// Test helpers for the UI layer: units and renders that count what reaches them, and a
// running engine scene to put entities on the stage.
#pragma once

#include "engine/Director.h"
#include "engine/Scene.h"
#include "ui/LuEntity.h"
#include "ui/LuInterfaceUnit.h"
#include "ui/LuRender.h"

#include <functional>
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
