// ZwObjectFactory: the single factory and its per-frame recycling check.
// Depends on: engine Director, Scheduler.
#include "core/ZwObjectFactory.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

#include <string>

ZwObjectFactory* ZwObjectFactory::_pShareFactory = nullptr;

namespace {
const std::string& checkKey() {
    static const std::string key("ZwObjectFactory::onTimerReleaseObject");
    return key;
}
} // namespace

ZwObjectFactory* ZwObjectFactory::shareFactory() {
    if (!_pShareFactory) _pShareFactory = new ZwObjectFactory();
    _pShareFactory->armCheck();
    return _pShareFactory;
}

void ZwObjectFactory::armCheck() {
    // NOTE: checked on every use: Director::reset() (between tests) drops every timer.
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    if (scheduler->isScheduled(checkKey(), this)) return;
    scheduler->schedule([this](float dt) { onTimerReleaseObject(dt); }, this, checkKey(), 0.0f, false);
}

void ZwObjectFactory::onTimerReleaseObject(float) {
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        if (it->object->getReferenceCount() == 1) {
            // Unlink first: the destructor may release other pooled objects, or create new ones.
            ZoObjectInfo info = *it;
            it = m_objects.erase(it);
            info.recycle(info.object);
        } else {
            ++it;
        }
    }
}
