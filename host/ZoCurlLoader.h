// libcurl, loaded when a download first needs it rather than when the library starts: it
// pulls in some thirty libraries of its own, and most runs download nothing. The
// curl_easy_*, curl_slist_* and curl_global_* functions the downloader calls are defined
// here as our own forwarders; the library links libcurl's headers only.
// Depends on: libcurl's headers; engine/core/LateLibrary.h.
//
// NOTE: when libcurl is missing, its functions fail as libcurl reports a failure
// (curl_easy_init returns NULL, the others CURLE_FAILED_INIT) and one log line says why.
#pragma once

class ZoCurlLoader {
public:
    // The Debian soname of libcurl 7 and 8.
    static constexpr const char* kLibraryName = "libcurl.so.4";

    // Loads libcurl on the first call (any thread); true when it is there.
    static bool load();
    // True once loaded; never loads.
    static bool isLoaded();
    // The library to open instead of kLibraryName; only before the first load (tests).
    static void setLibraryName(const char* name);
};
