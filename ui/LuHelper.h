// LuHelper: fits the game to the screen once at start-up (a design resolution about 320
// points wide in portrait, one of three image sets by the screen's pixel width, the content
// scale and the resource folder), then offers small geometry services.
// Depends on: engine Ref, Director, FileUtils; platform/ZoOSInterface.h (zosSetupOSInterfaceEx).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <string>

class LuHelper : public eng::Ref {
public:
    // Created (and initialised) on the first call; never released.
    static LuHelper* getInstance();

    ~LuHelper() override = default;
    // The flags only affect a size type that has not been computed yet.
    virtual bool getIsDisableLargeImage() const { return isDisableLargeImage; }
    virtual void setIsDisableLargeImage(bool disable) { isDisableLargeImage = disable; }
    virtual bool getIsDisableSmallImage() const { return isDisableSmallImage; }
    virtual void setIsDisableSmallImage(bool disable) { isDisableSmallImage = disable; }
    // Size type not computed, both flags off.
    virtual bool init();

    // 1 large (above 960 pixels wide), 2 medium (above 480), 3 small; computed from the
    // window's pixel width at the first call and kept.
    int getScreenSizeType();
    // "images-large", "images-medium" or "images-small" for the size type.
    std::string getResolutionResourceFolder();

    // The start-up adaptation: the host bridge's set-up, then the design size (ratio kept
    // between 1.25 and 1.78125, no border), the content scale 4, 2 or 1 and the size type's
    // folder as the one resolution folder of the resource search. Call once, after the
    // window exists and before any screen is built.
    void adapterScreenResolution();

    // (fx * window width + dx, fy * window height + dy), the window in points.
    eng::Vec2 getScreenCoordPosition(float fx, float fy, float dx, float dy) const;
    // Direction of point - target in degrees, 0 up to 360 counter-clockwise from +x;
    // equal points give 0.
    float getAngleWithTarget(const eng::Vec2& point, const eng::Vec2& target) const;
    // `point` turned about `centre` by `degrees` (counter-clockwise when positive).
    eng::Vec2 rotatePosWithTarget(const eng::Vec2& point, const eng::Vec2& centre, float degrees) const;
    eng::Vec2 getPosByAngle(const eng::Vec2& origin, float degrees, float distance) const;

protected:
    LuHelper() = default;

    bool isDisableLargeImage = false;
    bool isDisableSmallImage = false;
    int32_t screenSizeType = 0;

private:
    static LuHelper* _pInstance;
};
