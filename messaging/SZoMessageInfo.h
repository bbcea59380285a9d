// SZoMessageInfo: the record the message dispatch carries: an id, two untyped
// arguments, the propagate flag and the two release functions of a posted message.
// Depends on: nothing.
#pragma once

struct SZoMessageInfo {
    using ReleaseFunc = void (*)(void*);

    int messageId = 0;
    void* param1 = nullptr; // small integers travel in it as values
    void* param2 = nullptr;
    // A listener clears it to stop the message before later listeners and the default processing.
    bool propagate = true;
    // Called by the pump with the argument after a posted message has been delivered,
    // when both are non-null. Sends never call them: a sender owns its arguments.
    ReleaseFunc releaseParam1 = nullptr;
    ReleaseFunc releaseParam2 = nullptr;

    SZoMessageInfo() = default;
    SZoMessageInfo(int id, void* p1, void* p2) : messageId(id), param1(p1), param2(p2) {}
};
