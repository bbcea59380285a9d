// Test fixture for the UI layer: a running engine scene on a virtual clock, a scratch
// folder holding generated pictures (first in the resource search) and the settings file,
// and helpers for synthetic touches through the engine's real dispatch.
#pragma once

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/sdl/SpriteFrameCache.h"
#include "engine/sdl/TextureCache.h"
#include "tests/engine/TestFiles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

namespace uitest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = nbtest::scratchDir();
        eng::FileUtils::getInstance()->addSearchPath(dir, true);
        // The process-wide store on a fresh file of this test ("a restart" = open() again).
        settingsPath = dir + "/settings.json";
        eng::SettingsStore::getInstance()->open(settingsPath);
        eng::Director::getInstance()->reset();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        eng::AutoreleasePool::getInstance()->drain();
        eng::SpriteFrameCache::destroyInstance();
        eng::TextureCache::destroyInstance();
        std::vector<std::string> paths = eng::FileUtils::getInstance()->getSearchPaths();
        if (!paths.empty()) paths.erase(paths.begin());
        eng::FileUtils::getInstance()->setSearchPaths(paths);
    }

    // An opaque picture of w x h pixels (one point per pixel) named `name` in the scratch
    // folder; returns the name.
    std::string picture(const std::string& name, int w, int h, SDL_Color c = {255, 255, 255, 255}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(s, nullptr);
        if (!s) return name;
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        EXPECT_EQ(IMG_SavePNG(s, (dir + "/" + name).c_str()), 0);
        SDL_FreeSurface(s);
        return name;
    }

    eng::EventDispatcher* dispatcher() const { return eng::Director::getInstance()->getEventDispatcher(); }
    void down(eng::Vec2 p, int id = 1) { dispatcher()->dispatchTouch(eng::TouchPhase::Began, id, p); }
    void move(eng::Vec2 p, int id = 1) { dispatcher()->dispatchTouch(eng::TouchPhase::Moved, id, p); }
    void up(eng::Vec2 p, int id = 1) { dispatcher()->dispatchTouch(eng::TouchPhase::Ended, id, p); }
    void cancel(eng::Vec2 p, int id = 1) { dispatcher()->dispatchTouch(eng::TouchPhase::Cancelled, id, p); }
    void tap(eng::Vec2 p, int id = 1) {
        down(p, id);
        up(p, id);
    }
    void step(float dt = 1.0f / 60) { eng::Director::getInstance()->stepFrame(dt); }

    std::string dir;
    std::string settingsPath;
    eng::Scene* scene = nullptr;
};

} // namespace uitest
