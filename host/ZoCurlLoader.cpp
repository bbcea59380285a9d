// The forwarders resolve libcurl's functions with dlsym on first use. They are hidden so
// that they never stand in for libcurl for another library in the process.
#include "host/ZoCurlLoader.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string>

namespace {
const char* kTag = "download";

struct CurlApi {
    CURLcode (*globalInit)(long);
    void (*globalCleanup)();
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    void (*easyCleanup)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    const char* (*easyStrerror)(CURLcode);
    void (*easyReset)(CURL*);
    curl_slist* (*slistAppend)(curl_slist*, const char*);
    void (*slistFreeAll)(curl_slist*);
};

CurlApi g_api{};
std::atomic<bool> g_loaded{false};
std::once_flag g_once;
std::string& libraryName() {
    static std::string name = ZoCurlLoader::kLibraryName;
    return name;
}

template <typename F> bool bind(void* lib, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    if (!out && missing.empty()) missing = name;
    return out != nullptr;
}

void loadOnce() {
    const std::string& name = libraryName();
    void* lib = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        ENG_WARN(kTag, "libcurl is missing (%s): downloads fail until it is installed", why ? why : name.c_str());
        return;
    }
    CurlApi api{};
    std::string missing;
    bind(lib, "curl_global_init", api.globalInit, missing);
    bind(lib, "curl_global_cleanup", api.globalCleanup, missing);
    bind(lib, "curl_easy_init", api.easyInit, missing);
    bind(lib, "curl_easy_setopt", api.easySetopt, missing);
    bind(lib, "curl_easy_perform", api.easyPerform, missing);
    bind(lib, "curl_easy_cleanup", api.easyCleanup, missing);
    bind(lib, "curl_easy_getinfo", api.easyGetinfo, missing);
    bind(lib, "curl_easy_strerror", api.easyStrerror, missing);
    bind(lib, "curl_easy_reset", api.easyReset, missing);
    bind(lib, "curl_slist_append", api.slistAppend, missing);
    bind(lib, "curl_slist_free_all", api.slistFreeAll, missing);
    if (!missing.empty()) {
        ENG_WARN(kTag, "libcurl is missing %s (%s): downloads fail until it is installed", missing.c_str(),
                 name.c_str());
        dlclose(lib);
        return;
    }
    // Kept loaded for the rest of the process: handles may live until exit.
    g_api = api;
    g_loaded.store(true, std::memory_order_release);
}

const CurlApi* loaded() { return g_loaded.load(std::memory_order_acquire) ? &g_api : nullptr; }

const CurlApi* api() { return ZoCurlLoader::load() ? &g_api : nullptr; }
} // namespace

bool ZoCurlLoader::load() {
    std::call_once(g_once, loadOnce);
    return g_loaded.load(std::memory_order_acquire);
}

bool ZoCurlLoader::isLoaded() { return loaded() != nullptr; }

void ZoCurlLoader::setLibraryName(const char* name) { libraryName() = name ? name : kLibraryName; }

#define ZO_CURL_FORWARDER extern "C" __attribute__((visibility("hidden")))

ZO_CURL_FORWARDER CURLcode curl_global_init(long flags) {
    const CurlApi* a = api();
    return a ? a->globalInit(flags) : CURLE_FAILED_INIT;
}

ZO_CURL_FORWARDER void curl_global_cleanup(void) {
    if (const CurlApi* a = loaded()) a->globalCleanup();
}

ZO_CURL_FORWARDER CURL* curl_easy_init(void) {
    const CurlApi* a = api();
    return a ? a->easyInit() : nullptr;
}

// The option's number tells the type of its argument, as libcurl itself reads it.
ZO_CURL_FORWARDER CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    const CurlApi* a = api();
    if (!a) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode rc;
    const int kind = static_cast<int>(option);
    if (kind < CURLOPTTYPE_OBJECTPOINT) {
        rc = a->easySetopt(curl, option, va_arg(args, long));
    } else if (kind < CURLOPTTYPE_FUNCTIONPOINT) {
        rc = a->easySetopt(curl, option, va_arg(args, void*));
    } else if (kind < CURLOPTTYPE_OFF_T) {
        using AnyFunction = void (*)();
        rc = a->easySetopt(curl, option, va_arg(args, AnyFunction));
    } else if (kind < CURLOPTTYPE_BLOB) {
        rc = a->easySetopt(curl, option, va_arg(args, curl_off_t));
    } else {
        rc = a->easySetopt(curl, option, va_arg(args, void*)); // struct curl_blob*
    }
    va_end(args);
    return rc;
}

ZO_CURL_FORWARDER CURLcode curl_easy_perform(CURL* curl) {
    const CurlApi* a = api();
    return a ? a->easyPerform(curl) : CURLE_FAILED_INIT;
}

ZO_CURL_FORWARDER void curl_easy_cleanup(CURL* curl) {
    if (const CurlApi* a = loaded()) a->easyCleanup(curl);
}

// Every kind of information is returned through a pointer.
ZO_CURL_FORWARDER CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    const CurlApi* a = api();
    if (!a) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    const CURLcode rc = a->easyGetinfo(curl, info, va_arg(args, void*));
    va_end(args);
    return rc;
}

ZO_CURL_FORWARDER const char* curl_easy_strerror(CURLcode code) {
    const CurlApi* a = api();
    return a ? a->easyStrerror(code) : "libcurl is missing";
}

ZO_CURL_FORWARDER void curl_easy_reset(CURL* curl) {
    if (const CurlApi* a = loaded()) a->easyReset(curl);
}

ZO_CURL_FORWARDER curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    const CurlApi* a = api();
    return a ? a->slistAppend(list, text) : nullptr;
}

ZO_CURL_FORWARDER void curl_slist_free_all(curl_slist* list) {
    if (const CurlApi* a = loaded()) a->slistFreeAll(list);
}
