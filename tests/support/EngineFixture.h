// Test helpers for the engine core: a fixture that gives each test a clean Director, a
// renderer that records what is drawn, a scripted platform, and a log capture.
#pragma once

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nbtest {

// Resets the Director (and drains the release pool) before and after each test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    eng::Director* director() const { return eng::Director::getInstance(); }
    // Runs frames of `dt` seconds on the virtual clock.
    void step(float dt, int frames = 1);
};

struct DrawCall {
    bool solid;
    eng::Size size;
    eng::AffineTransform world;
    eng::Color4B color;
};

class RecordingRenderer : public eng::Renderer {
public:
    void drawTexturedQuad(eng::Texture*, const eng::Rect&, const eng::Size& size, const eng::AffineTransform& world,
                          eng::Color4B color) override {
        calls.push_back({false, size, world, color});
    }
    void drawSolidQuad(const eng::Size& size, const eng::AffineTransform& world, eng::Color4B color) override {
        calls.push_back({true, size, world, color});
    }
    std::vector<DrawCall> calls;
};

// A platform whose every call is appended to `trace` ("poll", "begin", "present").
class ScriptedPlatform : public eng::Platform {
public:
    void pollInput() override {
        trace.push_back("poll");
        if (onPoll) onPoll();
    }
    eng::Renderer* getRenderer() override { return withRenderer ? &renderer : nullptr; }
    void beginFrame() override { trace.push_back("begin"); }
    void present() override { trace.push_back("present"); }
    eng::Size getFrameSizeInPixels() const override { return frameSize; }
    eng::Size getWindowSizeInPoints() const override { return frameSize; }
    double getTime() const override { return now; }
    void waitUntil(double time) override { now = time; }

    std::vector<std::string> trace;
    std::function<void()> onPoll;
    RecordingRenderer renderer;
    bool withRenderer = true;
    eng::Size frameSize{360, 640};
    double now = 0;
};

// Captures log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const;
    bool contains(const std::string& text) const;
};

} // namespace nbtest
