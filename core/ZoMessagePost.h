// ZoMessagePost: how the core room posts a numbered message. The dispatch lives in the
// messaging room above this one, so it registers its post function here when the library
// loads; the core never includes it.
// Depends on: nothing.
#pragma once

class ZoMessagePost {
public:
    using PostFunc = void (*)(int id, void* param1, void* param2);

    // Any thread. Null unregisters.
    static void setPoster(PostFunc poster);
    // Hands the message to the registered poster; without one it is dropped with a log line.
    static void post(int id, void* param1, void* param2);

    // Ids the core posts (the dispatch's table holds the same numbers).
    static constexpr int kImageSearchOrderChanged = 57;
    static constexpr int kResourceSizeChanged = 63;
    static constexpr int kLanguageChanged = 66;
};
