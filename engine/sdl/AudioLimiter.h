// A peak limiter for the mixed output: the mixer adds channels in floating point, so where
// sounds overlap the sum may pass full scale; the limiter scales the mix down just enough to
// stay under its ceiling, at once, and lets the gain recover smoothly. A sound heard alone
// under the ceiling passes unchanged. Depends on: nothing.
#pragma once

namespace eng {

class AudioLimiter {
public:
    // ceiling: the largest sample magnitude let through (1 is full scale); release: the
    // seconds the gain takes to recover most of the way (to within 1/e) after an overlap.
    AudioLimiter(float ceiling, float releaseSeconds, int sampleRate);

    // Interleaved float frames, in place. All channels of a frame get the same gain, so
    // the stereo image stays.
    void process(float* samples, int frames, int channels);

    float getGain() const { return _gain; }
    float getCeiling() const { return _ceiling; }

private:
    float _ceiling;
    float _recovery; // per frame, the part of the way back to a gain of 1
    float _gain = 1;
};

} // namespace eng
