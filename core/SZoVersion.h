// SZoVersion: a version as three numbers, as the host reports them.
// Depends on: nothing.
#pragma once

struct SZoVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};
