// The library's load entry: the JVM hands itself over when the host loads libnumbrook.so.
// Depends on: jni.h, engine/core/JniHelper.h, core/ZoSystem.h, platform/ZoHostCallbacks.h.
//
// NOTE: it must live in the shared library itself (a static archive would drop it).
#include "core/ZoSystem.h"
#include "engine/core/JniHelper.h"
#include "platform/ZoHostCallbacks.h"

#include <jni.h>

namespace {

// The framework's start-up registers the host callbacks first, before the host interface and
// any host call; the core cannot name them, so the bridge hands them in at load.
[[maybe_unused]] const bool gCallbacksHooked =
    ZoSystem::addStartupHook(ZoSystem::kStartupHostCallbacks, &zoSetAllCallbackFunctions);

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::JniHelper::setJavaVM(vm);
    ZoSystem::initFramework(vm);
    return JNI_VERSION_1_4;
}
