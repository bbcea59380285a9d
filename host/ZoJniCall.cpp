// ZoJniCall: lookup, call and clean-up of one host call.
// Depends on: host/ZrJniHelper.h, platform/ZoPlatformLog.h.
#include "host/ZoJniCall.h"

#include "platform/ZoPlatformLog.h"

#include <cstring>
#include <string>

// For a static method m_instance stays null, and that is what makes the call templates pick the
// CallStatic... forms.
ZoJniCall::ZoJniCall(EZoHostMethod id, const char* failureTag) {
    const SZoHostMethod& method = zoHostMethod(id);
    m_method = method.name;
    if (!method.onInstance) {
        m_found = ZrJniHelper::getStaticMethodInfo(m_info, method.className, method.name, method.signature);
        return;
    }
    // With className "a/b/C" this gives "()La/b/C;": no arguments, returning the class itself.
    const std::string getInstanceSig = std::string("()L") + method.className + ";";
    ZrJniMethodInfo_ getter{nullptr, nullptr, nullptr};
    if (!ZrJniHelper::getStaticMethodInfo(getter, method.className, "getInstance", getInstanceSig.c_str())) {
        if (failureTag) zoPlatformLogPrint(ZO_LOG_DEBUG, failureTag, "cannot found getInstance");
        return;
    }
    jobject instance = getter.env->CallStaticObjectMethod(getter.classID, getter.methodID);
    // After a throw the returned reference means nothing, and the exception must be cleared before
    // further JNI calls such as DeleteLocalRef's neighbours below.
    if (ZrJniHelper::clearException(getter.env, "getInstance")) instance = nullptr;
    getter.env->DeleteLocalRef(getter.classID);
    if (!instance) {
        if (failureTag) zoPlatformLogPrint(ZO_LOG_DEBUG, failureTag, "cannot found obj");
        return;
    }
    // Stored before the method lookup, so the destructor releases the instance even when that
    // lookup fails.
    m_instance = instance;
    m_found = ZrJniHelper::getMethodInfo(m_info, method.className, method.name, method.signature);
    if (!m_found) m_info.env = getter.env; // to delete the instance
}

ZoJniCall::ZoJniCall(ZoJniCall&& other) noexcept
    : m_info(other.m_info), m_instance(other.m_instance), m_method(other.m_method),
      m_found(other.m_found), m_refs(std::move(other.m_refs)) {
    // With a null env the moved-from object's destructor returns at once, so no reference is
    // deleted twice.
    other.m_info = ZrJniMethodInfo_{nullptr, nullptr, nullptr};
    other.m_instance = nullptr;
    other.m_found = false;
    other.m_refs.clear();
}

ZoJniCall::~ZoJniCall() {
    JNIEnv* env = m_info.env;
    if (!env) return;
    for (jobject ref : m_refs) env->DeleteLocalRef(ref);
    if (m_instance) env->DeleteLocalRef(m_instance);
    if (m_info.classID) env->DeleteLocalRef(m_info.classID);
}

jstring ZoJniCall::text(const char* s) {
    if (!m_found || !s) return nullptr;
    jstring str = ZrJniHelper::string2jstring(m_info.env, s);
    // Remembered so that the string outlives the host call and goes with this object.
    if (str) m_refs.push_back(str);
    return str;
}

bool ZoJniCall::failed() { return ZrJniHelper::clearException(m_info.env, m_method); }

int zoCopyToCallerBuffer(const std::string& text, char* buf, unsigned size) {
    // The terminating zero needs room too: a text of 5 bytes fails with size 5 and fits with size
    // 6. On 0 the buffer is left untouched.
    if (!buf || size <= text.size()) return 0;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 1;
}
