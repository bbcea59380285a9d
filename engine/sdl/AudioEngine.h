// Sound effects and looping background music on SDL_mixer. Without an audio
// device every call still works (silently) after one log line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace eng {
class AudioLimiter;
}

namespace eng {

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Closes the device and frees every sound. The next call opens it again.
    static void end();

    // Effects. Ids are > 0; 0 means nothing is playing (missing file, no free channel).
    // `pitch` resamples the sound (2.0 = one octave up and half as long), `pan` runs from
    // -1 (left) to 1 (right), `gain` scales the effects volume for this play.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    bool preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    bool isEffectPlaying(unsigned id) const;
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);

    // Background music: decoded whole and looped sample-exactly on a reserved channel, so a
    // loop point has no gap (streamed mp3 leaves one). An ".ogg" next to an ".mp3" wins.
    bool preloadBackgroundMusic(const std::string& file);
    bool playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // False while paused or stopped; true for a music still coming.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // A music file the host delivers after the start (the page fetches it once the game is
    // on screen). Played before it has come, it is wanted but silent, with no warning, and
    // starts from its beginning once the host says its files have arrived (still paused if it
    // was paused meanwhile; not at all if it was stopped or another music was asked for).
    void expectMusicLater(const std::string& file);
    void lateFilesArrived();

    // Both effects and music, for the application going to the background and back;
    // resumeAll resumes only what pauseAll paused.
    void pauseAll();
    void resumeAll();

    // True once a device (possibly the silent "dummy" one) is open.
    bool hasDevice() const { return _open; }

private:
    AudioEngine() = default;
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    bool ensureOpen();
    void closeDevice();
    Mix_Chunk* loadChunk(const std::string& path);
    Mix_Chunk* chunkForEffect(const std::string& path, float pitch);
    int channelOf(unsigned id) const;
    void applyChannelVolume(int channel);
    std::string musicPathFor(const std::string& file) const;

    enum class MusicState { Stopped, Playing, Paused };

    bool _triedOpen = false;
    bool _open = false;
    int _channels = 0;
    int _freq = 0;
    uint16_t _format = 0;
    int _outChannels = 0;
    std::map<std::string, Mix_Chunk*> _chunks;                  // by resolved path
    std::map<std::pair<std::string, int>, Mix_Chunk*> _pitched; // by (path, pitch in 1/100)
    std::vector<unsigned> _channelIds;
    std::vector<float> _channelGain;
    unsigned _nextId = 1;
    float _effectsVolume = 1.0f;
    float _musicVolume = 1.0f;
    std::string _musicPath;
    Mix_Chunk* _music = nullptr;
    MusicState _musicState = MusicState::Stopped;
    bool _musicLoops = true;
    std::set<std::string> _musicComingLater; // file names, as given to playBackgroundMusic
    std::string _musicWaitingFor;            // the file wanted before it came
    std::vector<int> _pausedByAll;
    bool _musicPausedByAll = false;
    // Keeps the mix of overlapping sounds under full scale; the audio thread's, once open.
    std::unique_ptr<AudioLimiter> _limiter;
};

} // namespace eng
