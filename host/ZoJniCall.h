// ZoJniCall: the shape every host call shares. Looks the method up (static, or on the
// instance that the class's "getInstance" returns), makes the argument strings, calls,
// converts the result, clears a Java exception that the host method threw (the call then
// gives its not-available answer) and deletes every local reference it made.
// Depends on: host/ZrJniHelper.h.
#pragma once

#include "host/ZoHostMethods.h"
#include "host/ZrJniHelper.h"

#include <cstdint>
#include <string>
#include <vector>

class ZoJniCall {
public:
    // A method of the table: a static one, or on the instance that the class's "getInstance"
    // returns. With a tag, a missing "getInstance" logs "cannot found getInstance" and a null
    // instance "cannot found obj" under that tag; with nullptr neither is logged.
    explicit ZoJniCall(EZoHostMethod method, const char* failureTag = nullptr);
    ~ZoJniCall();
    ZoJniCall(ZoJniCall&& other) noexcept;
    ZoJniCall(const ZoJniCall&) = delete;
    ZoJniCall& operator=(const ZoJniCall&) = delete;
    ZoJniCall& operator=(ZoJniCall&&) = delete;

    // The class, the instance (for instance calls) and the method were found.
    bool found() const { return m_found; }
    JNIEnv* env() const { return m_info.env; }

    // Argument strings, deleted with the call. text keeps null as null; textOrEmpty sends "".
    jstring text(const char* s);
    jstring textOrEmpty(const char* s) { return text(s ? s : ""); }
    static jlong widen(const void* p) { return jlong(intptr_t(p)); }

    // True when the host's method ran and returned without throwing.
    template <typename... A> bool callVoid(A... args) {
        if (!m_found) return false;
        if (m_instance) m_info.env->CallVoidMethod(m_instance, m_info.methodID, args...);
        else m_info.env->CallStaticVoidMethod(m_info.classID, m_info.methodID, args...);
        return !failed();
    }
    // 1 exactly when the host answered true.
    template <typename... A> int callBool(A... args) {
        if (!m_found) return 0;
        const jboolean r = m_instance ? m_info.env->CallBooleanMethod(m_instance, m_info.methodID, args...)
                                      : m_info.env->CallStaticBooleanMethod(m_info.classID, m_info.methodID, args...);
        return (!failed() && r == 1) ? 1 : 0;
    }
    template <typename... A> int callInt(A... args) {
        if (!m_found) return 0;
        const jint r = m_instance ? m_info.env->CallIntMethod(m_instance, m_info.methodID, args...)
                                  : m_info.env->CallStaticIntMethod(m_info.classID, m_info.methodID, args...);
        return failed() ? 0 : int(r);
    }
    // The returned object as a local reference deleted with the call; null when the host
    // answered null or threw.
    template <typename... A> jobject callObject(A... args) {
        if (!m_found) return nullptr;
        jobject r = m_instance ? m_info.env->CallObjectMethod(m_instance, m_info.methodID, args...)
                               : m_info.env->CallStaticObjectMethod(m_info.classID, m_info.methodID, args...);
        if (failed()) return nullptr;
        if (r) m_refs.push_back(r);
        return r;
    }
    // The returned text; "" for null.
    template <typename... A> std::string callString(A... args) {
        return ZrJniHelper::jstring2string(static_cast<jstring>(callObject(args...)));
    }

private:
    bool failed();

    ZrJniMethodInfo_ m_info{nullptr, nullptr, nullptr};
    jobject m_instance = nullptr;
    const char* m_method = "";
    bool m_found = false;
    std::vector<jobject> m_refs; // argument strings and results
};

// Copies text with its zero into buf when buf is set and size > its length: 1. Else 0.
int zoCopyToCallerBuffer(const std::string& text, char* buf, unsigned size);
