// Scene: window-sized root node.
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace eng {

// Builds a scene whose content size is the Director's window size, read in init() while create()
// runs.
Scene* Scene::create() {
    Scene* scene = new Scene();
    return finishCreate(scene, scene->init());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace eng
