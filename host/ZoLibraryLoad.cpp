// The library's load entry: the JVM hands itself over when the host loads libnumbrook.so.
// Depends on: jni.h, engine/core/JniHelper.h, host/ZoHostCallbacks.h, host/ZoOSInterface.h.
//
// NOTE: it must live in the shared library itself (a static archive would drop it).
#include "engine/core/JniHelper.h"
#include "host/ZoHostCallbacks.h"
#include "host/ZoOSInterface.h"

#include <jni.h>

namespace {

// The framework's start-up as far as the host bridge goes: the callbacks first, then the
// host interface, before any host call.
void startFramework(JavaVM* vm) {
    zoSetAllCallbackFunctions();
    zosInitialize(nullptr, vm);
}

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::JniHelper::setJavaVM(vm);
    startFramework(vm);
    return JNI_VERSION_1_4;
}
