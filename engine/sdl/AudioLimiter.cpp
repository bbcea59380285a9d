// AudioLimiter: instant attack, exponential release.
#include "engine/sdl/AudioLimiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioLimiter::AudioLimiter(float ceiling, float releaseSeconds, int sampleRate)
    : _ceiling(ceiling > 0 ? ceiling : 1),
      _recovery(releaseSeconds > 0 && sampleRate > 0 ? 1 - std::exp(-1 / (releaseSeconds * float(sampleRate))) : 1) {}

void AudioLimiter::process(float* samples, int frames, int channels) {
    if (!samples || frames <= 0 || channels <= 0) return;
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + size_t(f) * size_t(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c) {
            // NOTE: a NaN from a broken source would poison the gain for good: it is silence.
            if (!std::isfinite(frame[c])) frame[c] = 0;
            peak = std::max(peak, std::fabs(frame[c]));
        }
        _gain += (1 - _gain) * _recovery;
        if (peak * _gain > _ceiling) _gain = _ceiling / peak;
        for (int c = 0; c < channels; ++c) frame[c] *= _gain;
    }
}

} // namespace eng
