// The forwarders are hidden, so that they never stand in for libcurl for another library in
// the process.
#include "host/ZoCurlLoader.h"

#include "engine/core/LateLibrary.h"

#include <curl/curl.h>

#include <cstdarg>

// libcurl's own declarations end the fixed arguments of curl_easy_setopt and curl_easy_getinfo
// with an enumeration, which the forwarders must keep to match them; an int-sized enumeration
// is passed as an int, so va_start works on it (clang warns about the form all the same).
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace {
enum {
    kGlobalInit,
    kGlobalCleanup,
    kEasyInit,
    kEasySetopt,
    kEasyPerform,
    kEasyCleanup,
    kEasyGetinfo,
    kEasyStrerror,
    kEasyReset,
    kSlistAppend,
    kSlistFreeAll,
    kCount
};
const char* const kNames[kCount] = {"curl_global_init",   "curl_global_cleanup", "curl_easy_init",
                                    "curl_easy_setopt",   "curl_easy_perform",   "curl_easy_cleanup",
                                    "curl_easy_getinfo",  "curl_easy_strerror",  "curl_easy_reset",
                                    "curl_slist_append",  "curl_slist_free_all"};
void* g_slots[kCount];

eng::LateLibrary& curl() {
    static eng::LateLibrary lib(ZoCurlLoader::kLibraryName, kNames, g_slots, kCount, "downloads fail until it is installed");
    return lib;
}
} // namespace

bool ZoCurlLoader::load() { return curl().load(); }
bool ZoCurlLoader::isLoaded() { return curl().isLoaded(); }
void ZoCurlLoader::setLibraryName(const char* name) { curl().setSoname(name ? name : kLibraryName); }

#define ZO_CURL_FORWARDER extern "C" __attribute__((visibility("hidden")))

ZO_CURL_FORWARDER CURLcode curl_global_init(long flags) {
    return ENG_LATE_CALL(curl(), kGlobalInit, curl_global_init, CURLE_FAILED_INIT, flags);
}

ZO_CURL_FORWARDER void curl_global_cleanup(void) {
    ENG_LATE_CALL_IF_LOADED(curl(), kGlobalCleanup, curl_global_cleanup);
}

ZO_CURL_FORWARDER CURL* curl_easy_init(void) {
    return ENG_LATE_CALL(curl(), kEasyInit, curl_easy_init, static_cast<CURL*>(nullptr));
}

// The option's number tells the type of its argument, as libcurl itself reads it.
ZO_CURL_FORWARDER CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    if (!curl().load()) return CURLE_FAILED_INIT;
    auto setopt = reinterpret_cast<decltype(&curl_easy_setopt)>(curl().slot(kEasySetopt));
    va_list args;
    va_start(args, option);
    CURLcode rc;
    const int kind = static_cast<int>(option);
    if (kind < CURLOPTTYPE_OBJECTPOINT) {
        rc = setopt(handle, option, va_arg(args, long));
    } else if (kind < CURLOPTTYPE_FUNCTIONPOINT) {
        rc = setopt(handle, option, va_arg(args, void*));
    } else if (kind < CURLOPTTYPE_OFF_T) {
        using AnyFunction = void (*)();
        rc = setopt(handle, option, va_arg(args, AnyFunction));
    } else if (kind < CURLOPTTYPE_BLOB) {
        rc = setopt(handle, option, va_arg(args, curl_off_t));
    } else {
        rc = setopt(handle, option, va_arg(args, void*)); // struct curl_blob*
    }
    va_end(args);
    return rc;
}

ZO_CURL_FORWARDER CURLcode curl_easy_perform(CURL* handle) {
    return ENG_LATE_CALL(curl(), kEasyPerform, curl_easy_perform, CURLE_FAILED_INIT, handle);
}

ZO_CURL_FORWARDER void curl_easy_cleanup(CURL* handle) {
    ENG_LATE_CALL_IF_LOADED(curl(), kEasyCleanup, curl_easy_cleanup, handle);
}

// Every kind of information is returned through a pointer.
ZO_CURL_FORWARDER CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    if (!curl().load()) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return reinterpret_cast<decltype(&curl_easy_getinfo)>(curl().slot(kEasyGetinfo))(handle, info, out);
}

ZO_CURL_FORWARDER const char* curl_easy_strerror(CURLcode code) {
    return ENG_LATE_CALL(curl(), kEasyStrerror, curl_easy_strerror, "libcurl is missing", code);
}

ZO_CURL_FORWARDER void curl_easy_reset(CURL* handle) {
    ENG_LATE_CALL_IF_LOADED(curl(), kEasyReset, curl_easy_reset, handle);
}

ZO_CURL_FORWARDER curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return ENG_LATE_CALL(curl(), kSlistAppend, curl_slist_append, static_cast<curl_slist*>(nullptr), list, text);
}

ZO_CURL_FORWARDER void curl_slist_free_all(curl_slist* list) {
    ENG_LATE_CALL_IF_LOADED(curl(), kSlistFreeAll, curl_slist_free_all, list);
}
