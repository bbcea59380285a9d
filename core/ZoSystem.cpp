// ZoSystem: the debug log and the size classes.
// Depends on: core/ZoMessagePost.h; the engine's Director and log (the desktop stand-in for
// the platform log).
#include "core/ZoSystem.h"

#include "core/ZoMessagePost.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

// Writes time-stamped debug lines and chooses the image folder that suits the window. The window's
// pixel area gives a screen class, the supported-size flags turn that into a resource class, and
// the resource class names the folder. Both classes are kept in statics, where 0 means not worked
// out yet.
int ZoSystem::_nScreenSizeType = 0;
int ZoSystem::_nResourceSizeType = 0;
int ZoSystem::_nSupportResourceSize = 14;

namespace {
// Each bit is 1 shifted left by the class's EZoScreenSizeType value, and the default set of 14 is
// 2 + 4 + 8.
constexpr int kSupportLarge = 2;
constexpr int kSupportMedium = 4;
constexpr int kSupportSmall = 8;

// Built on the first call, so a log line written from another file's static initialiser finds the
// mutex ready.
std::mutex& logLock() {
    static std::mutex m;
    return m;
}
} // namespace

void ZoSystem::log(const char* format, ...) {
    if (!format || !*format) return;
    char text[1025] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d.%03d] ", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(now.tv_nsec / 1000000));

    // Text and stamp sit on the caller's stack, so only the output needs the lock. The time is
    // read before it, so lines from two threads can appear slightly out of stamp order.
    std::lock_guard<std::mutex> lock(logLock());
    eng::logPrint(eng::LogPriority::Debug, "DiVav debug", "%s DiVav: %s", stamp, text);
}

// Picks the reference area nearest to the window's. 1280 x 720 at scale 1 is 921600 pixels: 724992
// from small, 135168 from medium and 2224128 from large, hence medium.
EZoScreenSizeType ZoSystem::getScreenSizeType() {
    if (_nScreenSizeType != 0) return static_cast<EZoScreenSizeType>(_nScreenSizeType);
    eng::Director* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    const float scale = director->getContentScaleFactor();
    const long long area = static_cast<long long>(win.width * win.height * scale * scale);
    const long long dS = std::llabs(area - 196608);  // 512 x 384
    const long long dM = std::llabs(area - 786432);  // 1024 x 768
    const long long dL = std::llabs(area - 3145728); // 2048 x 1536
    const long long m = dS < dM ? dS : dM;
    // Ties go to the larger class.
    if (m >= dL) {
        _nScreenSizeType = kZoScreenSizeLarge;
        log("detected screen size is 'Large'");
    } else if (m == dM) {
        _nScreenSizeType = kZoScreenSizeMedium;
        log("detected screen size is 'Medium'");
    } else {
        _nScreenSizeType = kZoScreenSizeSmall;
        log("detected screen size is 'Small'");
    }
    return static_cast<EZoScreenSizeType>(_nScreenSizeType);
}

EZoScreenSizeType ZoSystem::getResourceSizeType(bool useCache) {
    if (useCache && _nResourceSizeType != 0) return static_cast<EZoScreenSizeType>(_nResourceSizeType);
    const int s = _nSupportResourceSize;
    const bool large = (s & kSupportLarge) != 0, medium = (s & kSupportMedium) != 0,
               small = (s & kSupportSmall) != 0;
    EZoScreenSizeType type;
    switch (getScreenSizeType()) {
    case kZoScreenSizeLarge:
        type = large ? kZoScreenSizeLarge : medium ? kZoScreenSizeMedium : kZoScreenSizeSmall;
        break;
    case kZoScreenSizeMedium:
        // Without medium images a medium screen prefers small over large: flags 10 (large and
        // small) give small, and large is used when small is absent too.
        type = medium ? kZoScreenSizeMedium : !small ? kZoScreenSizeLarge : kZoScreenSizeSmall;
        break;
    default:
        type = small ? kZoScreenSizeSmall : medium ? kZoScreenSizeMedium : kZoScreenSizeLarge;
        break;
    }
    // Stored even when useCache is false: such a call refreshes the class that later cached calls
    // return after the flags have changed.
    _nResourceSizeType = type;
    return type;
}

int ZoSystem::getSupportResourceSizeType() { return _nSupportResourceSize; }

void ZoSystem::setSupportResourceSizeType(int flags, int /*mode*/) {
    if (flags == _nSupportResourceSize) return;
    // Set before the post, so a handler that asks for the flags reads the new set.
    _nSupportResourceSize = flags;
    ZoMessagePost::post(ZoMessagePost::kResourceSizeChanged, nullptr, nullptr);
}

ZoString ZoSystem::getResolutionResourceFolder(EZoScreenSizeType type) {
    if (type == kZoScreenSizeUnknown) type = getResourceSizeType(true);
    switch (type) {
    case kZoScreenSizeLarge: return ZoString("images-large");
    case kZoScreenSizeMedium: return ZoString("images-medium");
    default: return ZoString("images-small");
    }
}

void ZoSystem::disableBackupToRemote(const ZoString&) {}
