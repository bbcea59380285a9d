// Audio on SDL_mixer: effects on channels 1..N, music looped on reserved channel 0. The mix is
// made in floating point and passes a limiter, so overlapping sounds never clip.
// Depends on SDL2, SDL2_mixer, engine/Log.h, engine/ResourcePath.h, AudioLimiter.
#include "engine/sdl/AudioEngine.h"

#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/sdl/AudioLimiter.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace eng {
namespace {

constexpr const char* kTag = "AudioEngine";
constexpr int kMusicChannel = 0;
constexpr int kChannelCount = 32;
// The loudest sample of the mix: -1.2 dBFS, under the -1 dBFS that leaves room for a
// converter's overshoot. Sounds are made to peak at -3 dBFS, so one alone passes untouched.
constexpr float kMixCeiling = 0.871f;
constexpr float kLimiterRelease = 0.15f;
AudioEngine* gInstance = nullptr;

int toMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool fileReadable(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

#ifndef __EMSCRIPTEN__
// ALSA reports a missing sound card on stderr in a dozen lines of its own while SDL tries it.
// While the device opens its error handler is a silent one; the engine says it in one line.
// (ALSA's library is loaded by SDL anyway; without it there is nothing to quiet.)
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
public:
    QuietAlsa() {
        _lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (_lib) _set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(_lib, "snd_lib_error_set_handler"));
        if (_set) _set(&ignoreAlsaError);
    }
    ~QuietAlsa() {
        if (_set) _set(nullptr); // ALSA's own handler again
        if (_lib) dlclose(_lib);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* _lib = nullptr;
    AlsaSetErrorHandler _set = nullptr;
};
#endif

// The audio thread's pass over each mixed buffer.
void limitMix(void* limiter, Uint8* stream, int bytes) {
    static_cast<AudioLimiter*>(limiter)->process(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)), 2);
}

bool tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // NOTE: the silent driver's thread sleeps one buffer per round and two more once the device
    // closes, and closing waits for it: with 1024 frames, about 70 ms at every exit of a
    // headless run. Its buffers are 89 frames: the thread sleeps whole milliseconds, and 89
    // frames at 44.1 kHz are 2.02 ms, so the silent clock keeps time within about 1 %. (The
    // rate stays: SDL_mixer converts some Ogg files to 48 kHz as empty chunks.)
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool silent = driver && SDL_strcmp(driver, "dummy") == 0;
    // NOTE: float, so the mixer's sum can pass full scale and the limiter bring it back; SDL
    // converts for a device that takes another format.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_F32SYS, 2, silent ? 89 : 1024) != 0) return false;
    return true;
}

} // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!gInstance) gInstance = new AudioEngine();
    return gInstance;
}

void AudioEngine::end() {
    delete gInstance;
    gInstance = nullptr;
}

AudioEngine::~AudioEngine() { closeDevice(); }

bool AudioEngine::ensureOpen() {
    if (_triedOpen) return _open;
    _triedOpen = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    bool opened = false;
    {
#ifndef __EMSCRIPTEN__
        QuietAlsa quiet;
#endif
        opened = tryOpen();
    }
    if (!opened) {
        // NOTE: on a machine without a sound card SDL_Init(AUDIO) succeeds on alsa and only
        // the open fails; the silent "dummy" driver needs a fresh subsystem start.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!tryOpen()) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ENG_WARN(kTag, "no audio device (%s); sound is off", reason.c_str());
            return false;
        }
        ENG_WARN(kTag, "no audio device (%s); the game plays silently", reason.c_str());
    }
    _open = true;
    // NOTE: SDL_mixer records a pause as the SDL_GetTicks() of the moment, so a pause in
    // the first millisecond after SDL starts is stored as 0 and silently ignored.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    _freq = freq;
    _format = format;
    _outChannels = channels;
    if (_format == AUDIO_F32SYS && _outChannels == 2) {
        _limiter = std::make_unique<AudioLimiter>(kMixCeiling, kLimiterRelease, _freq);
        Mix_SetPostMix(&limitMix, _limiter.get());
    }
    _channels = Mix_AllocateChannels(kChannelCount);
    Mix_ReserveChannels(1); // channel 0 belongs to the music
    _channelIds.assign(_channels, 0);
    _channelGain.assign(_channels, 1.0f);
    return true;
}

void AudioEngine::closeDevice() {
    if (_open) {
        Mix_HaltChannel(-1);
        for (auto& kv : _pitched) Mix_FreeChunk(kv.second);
        for (auto& kv : _chunks) Mix_FreeChunk(kv.second);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    _limiter.reset();
    _pitched.clear();
    _chunks.clear();
    _music = nullptr;
    _open = false;
    _triedOpen = false;
}

Mix_Chunk* AudioEngine::loadChunk(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        ENG_WARN(kTag, "cannot load sound '%s': %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    _chunks[path] = chunk;
    return chunk;
}

// Pitch by resampling: the samples are read as if recorded at freq * pitch and converted
// to the device rate, which changes duration along with pitch (like a sped-up tape).
Mix_Chunk* AudioEngine::chunkForEffect(const std::string& path, float pitch) {
    Mix_Chunk* base = loadChunk(path);
    if (!base) return nullptr;
    int cents = static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.0f) * 100));
    if (cents == 100) return base;
    auto key = std::make_pair(path, cents);
    auto it = _pitched.find(key);
    if (it != _pitched.end()) return it->second;
    int srcRate = _freq * cents / 100;
    SDL_AudioStream* stream = SDL_NewAudioStream(_format, Uint8(_outChannels), srcRate, _format,
                                                 Uint8(_outChannels), _freq);
    if (!stream) return base;
    Mix_Chunk* out = nullptr;
    const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(_format) / 8) * size_t(_outChannels);
    const size_t inFrames = base->alen / frameBytes;
    const size_t outBytes = size_t(std::llround(double(inFrames) * 100 / cents)) * frameBytes;
    // NOTE: the resampler keeps its last block back even through a flush; feed silence
    // behind the sound and cut the result to the exact length.
    std::vector<Uint8> tail(8192 * frameBytes, 0);
    if (SDL_AudioStreamPut(stream, base->abuf, int(base->alen)) == 0 &&
        SDL_AudioStreamPut(stream, tail.data(), int(tail.size())) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        std::vector<Uint8> pcm;
        Uint8 piece[16384];
        for (int got; (got = SDL_AudioStreamGet(stream, piece, sizeof piece)) > 0;)
            pcm.insert(pcm.end(), piece, piece + got);
        pcm.resize(outBytes, 0);
        auto* buf = static_cast<Uint8*>(SDL_malloc(std::max<size_t>(pcm.size(), 1)));
        out = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
        if (buf && out) {
            if (!pcm.empty()) SDL_memcpy(buf, pcm.data(), pcm.size());
            out->allocated = 1; // Mix_FreeChunk frees abuf with SDL_free
            out->abuf = buf;
            out->alen = Uint32(pcm.size());
            out->volume = MIX_MAX_VOLUME;
        } else {
            SDL_free(buf);
            SDL_free(out);
            out = nullptr;
        }
    }
    SDL_FreeAudioStream(stream);
    if (!out) return base;
    _pitched[key] = out;
    return out;
}

bool AudioEngine::preloadEffect(const std::string& file) {
    std::string path = resolveResourcePath(file);
    if (!ensureOpen()) {
        if (fileReadable(path)) return true;
        ENG_WARN(kTag, "cannot load sound '%s': no such file", path.c_str());
        return false;
    }
    return loadChunk(path) != nullptr;
}

void AudioEngine::unloadEffect(const std::string& file) {
    if (!_open) return;
    std::string path = resolveResourcePath(file);
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    // A channel still playing the chunk (or a pitched copy) must stop before it is freed.
    for (int ch = 1; ch < _channels; ++ch) {
        Mix_Chunk* playing = Mix_GetChunk(ch);
        if (!playing || !Mix_Playing(ch)) continue;
        bool ours = playing == it->second;
        for (auto& kv : _pitched)
            if (kv.first.first == path && kv.second == playing) ours = true;
        if (ours) Mix_HaltChannel(ch);
    }
    for (auto p = _pitched.begin(); p != _pitched.end();) {
        if (p->first.first == path) {
            Mix_FreeChunk(p->second);
            p = _pitched.erase(p);
        } else {
            ++p;
        }
    }
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::string path = resolveResourcePath(file);
    if (!ensureOpen()) {
        if (fileReadable(path)) return _nextId++;
        ENG_WARN(kTag, "cannot load sound '%s': no such file", path.c_str());
        return 0;
    }
    if (!(pitch > 0)) pitch = 1.0f; // also catches NaN
    Mix_Chunk* chunk = chunkForEffect(path, pitch);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= _channels) return 0;
    unsigned id = _nextId++;
    _channelIds[ch] = id;
    _channelGain[ch] = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    applyChannelVolume(ch);
    float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // 255/255 removes the panning effect, so a reused channel starts centred.
    Uint8 left = Uint8(std::lround(p <= 0 ? 255 : 255 * (1 - p)));
    Uint8 right = Uint8(std::lround(p >= 0 ? 255 : 255 * (1 + p)));
    Mix_SetPanning(ch, left, right);
    return id;
}

int AudioEngine::channelOf(unsigned id) const {
    if (!_open || id == 0) return -1;
    for (int ch = 1; ch < _channels; ++ch)
        if (_channelIds[ch] == id && Mix_Playing(ch)) return ch;
    return -1;
}

void AudioEngine::applyChannelVolume(int channel) {
    Mix_Volume(channel, toMixVolume(_effectsVolume * _channelGain[channel]));
}

void AudioEngine::stopEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void AudioEngine::pauseEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Pause(ch);
}

void AudioEngine::resumeEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Resume(ch);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    int ch = channelOf(id);
    return ch >= 0 && !Mix_Paused(ch);
}

void AudioEngine::stopAllEffects() {
    for (int ch = 1; ch < _channels; ++ch) Mix_HaltChannel(ch);
}

void AudioEngine::pauseAllEffects() {
    for (int ch = 1; ch < _channels; ++ch) Mix_Pause(ch);
}

void AudioEngine::resumeAllEffects() {
    for (int ch = 1; ch < _channels; ++ch) Mix_Resume(ch);
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    for (int ch = 1; ch < _channels; ++ch) applyChannelVolume(ch);
}

std::string AudioEngine::musicPathFor(const std::string& file) const {
    std::string path = resolveResourcePath(file);
    if (endsWith(path, ".mp3")) {
        std::string ogg = path.substr(0, path.size() - 4) + ".ogg";
        if (fileReadable(ogg)) return ogg;
    }
    return path;
}

bool AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::string path = musicPathFor(file);
    if (!ensureOpen()) {
        if (fileReadable(path)) return true;
        ENG_WARN(kTag, "cannot load music '%s': no such file", path.c_str());
        return false;
    }
    return loadChunk(path) != nullptr;
}

bool AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = musicPathFor(file);
    _musicWaitingFor.clear();
    if (_musicComingLater.count(file) && !fileReadable(path)) {
        if (_open) Mix_HaltChannel(kMusicChannel);
        _music = nullptr; // the previous music stays loaded for its next play
        _musicPath = path;
        _musicLoops = loop;
        _musicWaitingFor = file;
        _musicState = MusicState::Playing;
        ENG_LOG(kTag, "music '%s' is still coming; it starts when it arrives", file.c_str());
        return true;
    }
    if (!ensureOpen()) {
        if (!fileReadable(path)) {
            ENG_WARN(kTag, "cannot load music '%s': no such file", path.c_str());
            _musicState = MusicState::Stopped;
            return false;
        }
        _musicPath = path;
        _musicLoops = loop;
        _musicState = MusicState::Playing;
        return true;
    }
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) {
        stopBackgroundMusic();
        return false;
    }
    Mix_HaltChannel(kMusicChannel);
    _music = chunk;
    _musicPath = path;
    _musicLoops = loop;
    Mix_Volume(kMusicChannel, toMixVolume(_musicVolume));
    if (Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) < 0) {
        ENG_WARN(kTag, "cannot play music '%s': %s", path.c_str(), Mix_GetError());
        _musicState = MusicState::Stopped;
        return false;
    }
    _musicState = MusicState::Playing;
    return true;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    _musicState = MusicState::Stopped;
    _musicWaitingFor.clear();
    if (!_open) return;
    Mix_HaltChannel(kMusicChannel);
    if (releaseData && _music) {
        for (auto it = _chunks.begin(); it != _chunks.end(); ++it) {
            if (it->second == _music) {
                _chunks.erase(it);
                break;
            }
        }
        Mix_FreeChunk(_music);
        _music = nullptr;
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (_musicState != MusicState::Playing) return;
    _musicState = MusicState::Paused;
    if (_open) Mix_Pause(kMusicChannel);
}

void AudioEngine::resumeBackgroundMusic() {
    if (_musicState != MusicState::Paused) return;
    _musicState = MusicState::Playing;
    if (_open) Mix_Resume(kMusicChannel);
}

void AudioEngine::rewindBackgroundMusic() {
    if (_musicState == MusicState::Stopped || _musicPath.empty()) return;
    bool paused = _musicState == MusicState::Paused;
    if (_open && _music) {
        Mix_HaltChannel(kMusicChannel);
        Mix_PlayChannel(kMusicChannel, _music, _musicLoops ? -1 : 0);
        if (paused) Mix_Pause(kMusicChannel);
    }
}

void AudioEngine::expectMusicLater(const std::string& file) { _musicComingLater.insert(file); }

void AudioEngine::lateFilesArrived() {
    _musicComingLater.clear();
    if (_musicWaitingFor.empty()) return;
    const std::string file = _musicWaitingFor;
    const bool paused = _musicState == MusicState::Paused;
    ENG_LOG(kTag, "music '%s' arrived", file.c_str());
    if (!playBackgroundMusic(file, _musicLoops) || !paused) return;
    _musicState = MusicState::Paused;
    if (_open) Mix_Pause(kMusicChannel);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (_musicState != MusicState::Playing) return false;
    if (!_open || !_musicWaitingFor.empty()) return true;
    // A music played once ends by itself.
    return Mix_Playing(kMusicChannel) != 0 && Mix_Paused(kMusicChannel) == 0;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (_open) Mix_Volume(kMusicChannel, toMixVolume(_musicVolume));
}

// Only what was running is resumed: a music or effect paused on purpose stays paused.
void AudioEngine::pauseAll() {
    _pausedByAll.clear();
    for (int ch = 1; ch < _channels; ++ch) {
        if (Mix_Playing(ch) && !Mix_Paused(ch)) {
            Mix_Pause(ch);
            _pausedByAll.push_back(ch);
        }
    }
    _musicPausedByAll = _musicState == MusicState::Playing;
    pauseBackgroundMusic();
}

void AudioEngine::resumeAll() {
    for (int ch : _pausedByAll) Mix_Resume(ch);
    _pausedByAll.clear();
    if (_musicPausedByAll) resumeBackgroundMusic();
    _musicPausedByAll = false;
}

} // namespace eng
