// LuHelper: screen adaptation and geometry. Depends on: engine Director, FileUtils, Log;
// platform/ZoOSInterface.h.
#include "ui/LuHelper.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "platform/ZoOSInterface.h"

#include <algorithm>
#include <cmath>

// Chooses an image set from the window's pixel width, fits the engine's design size and content
// scale to it, and does small angle and position sums. The single instance caches the size type,
// so the scale and the resource folder set at start-up come from the same choice. The geometry
// methods change no state, and turning a point reuses the angle measurement.
LuHelper* LuHelper::_pInstance = nullptr;

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
} // namespace

LuHelper* LuHelper::getInstance() {
    if (!_pInstance) {
        _pInstance = new LuHelper();
        _pInstance->init();
    }
    return _pInstance;
}

bool LuHelper::init() {
    screenSizeType = 0;
    isDisableLargeImage = false;
    isDisableSmallImage = false;
    return true;
}

int LuHelper::getScreenSizeType() {
    if (screenSizeType != 0) return screenSizeType;
    const float width = eng::Director::getInstance()->getFrameSize().width;
    // Both limits are exclusive: 960 gives 2 and 480 gives 3. With large images disabled a width
    // of 1080 falls through to 2; with small ones disabled a width of 400 gives 2 as well.
    if (width > 960 && !isDisableLargeImage)
        screenSizeType = 1;
    else if (width > 480 || isDisableSmallImage)
        screenSizeType = 2;
    else
        screenSizeType = 3;
    return screenSizeType;
}

std::string LuHelper::getResolutionResourceFolder() {
    switch (getScreenSizeType()) {
    case 1: return "images-large";
    case 2: return "images-medium";
    default: return "images-small";
    }
}

void LuHelper::adapterScreenResolution() {
    zosSetupOSInterfaceEx();

    eng::Director* director = eng::Director::getInstance();
    const eng::Size frame = director->getFrameSize();
    const bool portrait = frame.height > frame.width;
    // A square screen counts its height as the short side.
    const float shortSide = frame.width < frame.height ? frame.width : frame.height;
    const float longSide = frame.width < frame.height ? frame.height : frame.width;
    const float ratio = longSide / shortSide;

    // The 320 x 480 base stands when the ratio is exactly 1.5. A longer screen stretches the long
    // side: 1080 x 2160 has ratio 2, capped at 1.78125, giving 320 x 570. A squarer one widens the
    // short side: 768 x 1024 gives 480 / 1.3333 = 360.
    float designShort = 320, designLong = 480;
    if (ratio > 1.5f) {
        designLong = 320 * std::min(ratio, 1.78125f);
    } else if (ratio < 1.5f) {
        designShort = 480 / std::max(ratio, 1.25f);
    }
    const float designWidth = portrait ? designShort : designLong;
    const float designHeight = portrait ? designLong : designShort;

    const int type = getScreenSizeType();
    director->setContentScaleFactor(type == 1 ? 4.0f : type == 2 ? 2.0f : 1.0f);
    director->setDesignResolutionSize(designWidth, designHeight, eng::ResolutionPolicy::NoBorder);
    eng::FileUtils::getInstance()->setResolutionDirectory(getResolutionResourceFolder());
}

eng::Vec2 LuHelper::getScreenCoordPosition(float fx, float fy, float dx, float dy) const {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return eng::Vec2(fx * win.width + dx, fy * win.height + dy);
}

float LuHelper::getAngleWithTarget(const eng::Vec2& point, const eng::Vec2& target) const {
    const float x = point.x - target.x;
    const float y = point.y - target.y;
    // Handled first because y / x below would divide by zero. Equal points pass both tests and get
    // 0 from the y == 0 line.
    if (x == 0) {
        if (y > 0) return 90;
        if (y < 0) return 270;
    }
    if (y == 0) return x >= 0 ? 0 : 180;
    // atan only covers -90 to 90, so the signs pick the quadrant: (-1, 1) gives -45 + 180 = 135,
    // (1, -1) gives -45 + 360 = 315.
    float a = std::atan(y / x) * kDegreesPerRadian;
    if (x < 0)
        a += 180;
    else if (y < 0)
        a += 360;
    // Just below the x axis 360 - tiny rounds to 360; the range stops short of it.
    return a < 360 ? a : 0;
}

eng::Vec2 LuHelper::rotatePosWithTarget(const eng::Vec2& point, const eng::Vec2& centre, float degrees) const {
    // The sum may leave 0 to 360; sine and cosine repeat, so no wrapping is needed.
    const float a = (getAngleWithTarget(point, centre) + degrees) * kRadiansPerDegree;
    const float d = std::hypot(point.x - centre.x, point.y - centre.y);
    return eng::Vec2(centre.x + std::cos(a) * d, centre.y + std::sin(a) * d);
}

eng::Vec2 LuHelper::getPosByAngle(const eng::Vec2& origin, float degrees, float distance) const {
    const float a = degrees * kRadiansPerDegree;
    return eng::Vec2(origin.x + std::cos(a) * distance, origin.y + std::sin(a) * distance);
}
