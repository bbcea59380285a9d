// The display started ahead of the window: SDL's video subsystem and its GL library, on a
// thread of a host that has other start-up work to overlap it with (the Java desktop host
// starts its JVM meanwhile). The first window takes it over; it is the same work the window
// would do, done earlier.
#pragma once

namespace eng {

// Starts SDL's video subsystem and loads its GL library on the calling thread. Does nothing
// once a window has been asked for, or when it ran before. The run must not touch SDL until
// it has taken this over (Surface does so first of all).
void prepareDisplay();

// What a preparation left for the window: the video subsystem started (the caller now owns
// that start), and the GL library loaded (one load, for the caller to unload).
struct PreparedDisplay {
    bool video = false;
    bool gl = false;
};

// Waits for a preparation under way and hands its result over; later preparations do
// nothing. Any thread, once.
PreparedDisplay takePreparedDisplay();

} // namespace eng
