// The engine's own record of the Java virtual machine, for a host that loads the library
// through JNI. The engine only keeps it; the host bridge of the framework keeps its own.
// Depends on: nothing (the machine is passed through, so jni.h is not needed).
#pragma once

struct JavaVM_;
typedef JavaVM_ JavaVM;

namespace eng {

class JniHelper {
public:
    // Written once by the library's load entry, before any other thread asks; null until then.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
};

} // namespace eng
