// Scene: window-sized root node.
#include "engine/Scene.h"

#include "engine/Director.h"

namespace eng {

// Sizes a new root node to the Director's window size at that moment; a failed init deletes it
// directly, since it has no deferred release yet.
Scene* Scene::create() {
    Scene* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace eng
