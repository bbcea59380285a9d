// ZrJniHelper: per-thread environments, class and method lookup, string conversion.
// Depends on: jni.h, pthreads, platform/ZoPlatformLog.h.
#include "host/ZrJniHelper.h"

#include "platform/ZoPlatformLog.h"

#include <pthread.h>

#include <cstdint>

namespace {
const char* const kTag = "ZrJniHelper";

// The slot only marks threads attached by this helper. Its value is tested for null and otherwise
// unused, since detachEndingThread ignores its argument and takes the VM from getJavaVM.
pthread_key_t g_threadExitKey;
pthread_once_t g_threadExitKeyOnce = PTHREAD_ONCE_INIT;

// Runs when a thread that this helper attached ends: a thread that ends attached makes
// the JVM hang at exit.
void detachEndingThread(void*) {
    if (JavaVM* vm = ZrJniHelper::getJavaVM()) vm->DetachCurrentThread();
}

void createThreadExitKey() { pthread_key_create(&g_threadExitKey, &detachEndingThread); }

// Fills env for the calling thread, attaching it if needed. Each failure path writes its own log
// line, so callers return quietly.
bool acquireEnv(JNIEnv** env) {
    JavaVM* vm = ZrJniHelper::getJavaVM();
    if (!vm) {
        zoPlatformLogPrint(ZO_LOG_DEBUG, kTag, "Failed to get the environment using GetEnv()");
        return false;
    }
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(env), JNI_VERSION_1_4);
    // A thread that is already attached leaves here without touching the key, so one attached by
    // other code is not detached by this helper when it ends.
    if (rc == JNI_OK) return true;
    // Attaching only cures JNI_EDETACHED; any other code, such as an unsupported version, is a
    // failure.
    if (rc != JNI_EDETACHED) {
        zoPlatformLogPrint(ZO_LOG_DEBUG, kTag, "Failed to get the environment using GetEnv()");
        return false;
    }
    // NOTE: the key is made once for all threads; two threads attaching at once must not
    // both create it.
    pthread_once(&g_threadExitKeyOnce, &createThreadExitKey);
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr) < 0) {
        zoPlatformLogPrint(ZO_LOG_DEBUG, kTag, "Failed to get the environment using AttachCurrentThread()");
        return false;
    }
    // pthreads runs a key's destructor only for a non-null value, so storing env is what arms the
    // detach at thread end.
    if (!pthread_getspecific(g_threadExitKey)) pthread_setspecific(g_threadExitKey, *env);
    return true;
}

// UTF-16 units to UTF-8; an unpaired surrogate becomes U+FFFD.
void appendUtf8(std::string& out, const jchar* units, jsize count) {
    // A lower bound: each unit yields at least one byte, and text beyond ASCII makes the string
    // grow further.
    out.reserve(out.size() + size_t(count));
    for (jsize i = 0; i < count; ++i) {
        uint32_t c = units[i];
        // The bound on i + 1 is tested before the next unit is read, so a high surrogate in last
        // place falls to the U+FFFD branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, which is written below as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

// Writes info only on success; after a false return it holds whatever the caller put there. On
// success info.classID is a local reference that passes to the caller.
bool lookUpMethod(ZrJniMethodInfo_& info, const char* className, const char* methodName,
                  const char* signature, bool isStatic) {
    JNIEnv* env = nullptr;
    if (!acquireEnv(&env)) return false;
    jclass cls = ZrJniHelper::getClassID(className, env);
    // getClassID has already cleared the exception and logged the failure.
    if (!cls) return false;
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, methodName, signature)
                            : env->GetMethodID(cls, methodName, signature);
    if (!id) {
        // NoSuchMethodError is pending; the failure line below is its one report.
        env->ExceptionClear();
        // The caller never sees cls on this path, so it is released here. On an attached native
        // thread local references would otherwise pile up until it detaches.
        env->DeleteLocalRef(cls);
        zoPlatformLogPrint(ZO_LOG_DEBUG, kTag,
                           isStatic ? "Failed to find static method id of %s" : "Failed to find method id of %s",
                           methodName);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = id;
    return true;
}
} // namespace

JavaVM* ZrJniHelper::m_psJavaVM = nullptr;

// A plain pointer without locking, so set it before other threads use the helper. While it is
// null, every path through acquireEnv fails.
void ZrJniHelper::setJavaVM(JavaVM* vm) { m_psJavaVM = vm; }

JavaVM* ZrJniHelper::getJavaVM() { return m_psJavaVM; }

jclass ZrJniHelper::getClassID(const char* className, JNIEnv* env) {
    if (!env && !acquireEnv(&env)) return nullptr;
    jclass cls = env->FindClass(className);
    if (!cls) {
        // NoClassDefFoundError is pending; the failure line below is its one report.
        env->ExceptionClear();
        zoPlatformLogPrint(ZO_LOG_DEBUG, kTag, "Failed to find class of %s", className);
        return nullptr;
    }
    return cls;
}

bool ZrJniHelper::getStaticMethodInfo(ZrJniMethodInfo_& info, const char* className,
                                      const char* methodName, const char* signature) {
    return lookUpMethod(info, className, methodName, signature, true);
}

bool ZrJniHelper::getMethodInfo(ZrJniMethodInfo_& info, const char* className,
                                const char* methodName, const char* signature) {
    return lookUpMethod(info, className, methodName, signature, false);
}

std::string ZrJniHelper::jstring2string(jstring text) {
    if (!text) return "";
    JNIEnv* env = nullptr;
    if (!acquireEnv(&env)) return "";
    // NOTE: read as UTF-16 and encode as standard UTF-8: the JVM's own "modified UTF-8" would
    // hand over a character outside the basic plane as two 3-byte halves.
    const jsize length = env->GetStringLength(text);
    // Null means the copy could not be made and an exception is pending, which clearException
    // removes before returning.
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) {
        clearException(env, "GetStringChars");
        return "";
    }
    std::string out;
    appendUtf8(out, units, length);
    // The units belong to the JVM and are invalid after this call, so the conversion has to be
    // finished first.
    env->ReleaseStringChars(text, units);
    return out;
}

jstring ZrJniHelper::string2jstring(JNIEnv* env, const char* text) {
    // Unlike jstring2string, this needs the caller's env and does not look one up.
    if (!text || !env) return nullptr;
    std::u16string units;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        // Decode one UTF-8 sequence; a malformed byte becomes U+FFFD and decoding goes on
        // at the next byte.
        uint32_t c = *p;
        // The lead byte gives the number of continuation bytes; -1 marks a stray continuation byte
        // or an invalid lead.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0;
        for (int i = 1; ok && i <= extra; ++i) {
            // The terminating zero is not a continuation byte, so a sequence cut short ends the
            // loop there and nothing past the text is read.
            if ((p[i] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i] & 0x3F);
        }
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, surrogates and values above U+10FFFF. C0 80 decodes to 0, below
        // the two-byte minimum 0x80, so it becomes two U+FFFD, one per byte. Testing ok first
        // keeps -1 from indexing kMin.
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            units += char16_t(0xFFFD);
            ++p;
            continue;
        }
        p += extra + 1;
        if (cp >= 0x10000) {
            // The reverse of the pairing in appendUtf8: 0x1F600 leaves 0xF600, giving D83D and
            // DE00.
            cp -= 0x10000;
            units += char16_t(0xD800 + (cp >> 10));
            units += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            units += char16_t(cp);
        }
    }
    jstring out = env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
    if (!out) clearException(env, "NewString");
    return out;
}

bool ZrJniHelper::clearException(JNIEnv* env, const char* what) {
    if (!env || !env->ExceptionCheck()) return false;
    // The reference must be taken before the clear, which drops the pending exception, and the
    // clear must precede the lookups below, which may not run with one pending.
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description = "(no description)";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
        // toString can be overridden and may itself throw; that second exception is dropped and
        // the placeholder description stays.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (text) {
            description = jstring2string(text);
            env->DeleteLocalRef(text);
        }
    } else {
        // Reached when the class or method lookup failed, which leaves a new exception pending.
        env->ExceptionClear();
    }
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(error);
    zoPlatformLogPrint(ZO_LOG_DEBUG, kTag, "Java exception in %s cleared: %s", what, description.c_str());
    return true;
}
