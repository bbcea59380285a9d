// ZoSystem: the framework's process-wide services as static operations. This holds the
// debug log and the screen and resource size classes that pick the image folders.
// Depends on: core/ZoString.h; the engine's Director and log.
//
// NOTE: the size classes are detected once per process, from the window as it is at the
// first call; call them after the screen has been adapted.
#pragma once

#include "core/ZoString.h"

enum EZoScreenSizeType : int {
    kZoScreenSizeUnknown = 0, // "the current class" where a class is asked for
    kZoScreenSizeLarge = 1,
    kZoScreenSizeMedium = 2,
    kZoScreenSizeSmall = 3,
};

class ZoSystem {
public:
    // One debug line "<time> DiVav: <text>" under the tag "DiVav debug"; the text is cut
    // at 1024 characters. A null or empty format writes nothing. Any thread.
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Class of the window (pixels = points x content scale, squared), detected once.
    static EZoScreenSizeType getScreenSizeType();
    // Class of the images to load: the screen class, moved to a class the game ships.
    static EZoScreenSizeType getResourceSizeType(bool useCache);
    // Bits of the shipped classes: 2 large, 4 medium, 8 small (all three by default).
    static int getSupportResourceSizeType();
    // Posts message 63 when the set changes. `mode` (a re-adaptation request) has no effect.
    static void setSupportResourceSizeType(int flags, int mode);
    // "images-large", "images-medium" or "images-small"; kZoScreenSizeUnknown means the
    // current resource class.
    static ZoString getResolutionResourceFolder(EZoScreenSizeType type);

    // Keeps a downloaded file out of the platform's remote backup: nothing to do here.
    static void disableBackupToRemote(const ZoString& path);

private:
    static int _nScreenSizeType;
    static int _nResourceSizeType;
    static int _nSupportResourceSize;
};
