#pragma once
// Sounds and streams over SDL_mixer, on 32 numbered channels (1..32).
// Channel 11 is kept for the music: "any free channel" never hands it out.
#include <eng/types.hpp>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;

struct SoundData;  // decoded audio
using SoundRef = std::shared_ptr<SoundData>;

struct AudioCompletion {
    int channel = 0;
    bool completed = true;  // false when stopped before its end
};

struct PlayOptions {
    int channel = 0;  // 0: any free channel
    int loops = 0;    // extra passes; -1: endless
    std::function<void(const AudioCompletion&)> onComplete;  // on the main thread
};

// One line per call, for tests: "play arr.wav ch=3 loops=0", "volume ch=11 0.3", ...
struct AudioCall {
    std::string what;   // play, volume, fade, fadeout, stop, stopall, dispose, load
    std::string file;
    int channel = 0;
    int loops = 0;
    float value = 0;    // volume or target volume
    double timeMs = 0;  // fade time
};

class Audio {
public:
    virtual ~Audio() = default;
    virtual SoundRef loadSound(const std::string& file) = 0;   // nullptr when missing
    virtual SoundRef loadStream(const std::string& file) = 0;
    // Returns the channel it plays on, 0 when it could not play.
    virtual int play(const SoundRef& sound, PlayOptions options = {}) = 0;
    virtual void setVolume(int channel, float volume) = 0;     // 0..1; channel 0: all
    virtual float volume(int channel) const = 0;
    virtual void fade(int channel, float toVolume, double timeMs) = 0;
    virtual void fadeOut(int channel, double timeMs) = 0;
    virtual void stop(int channel) = 0;                        // 0: all
    virtual void stopAll() = 0;
    virtual void dispose(SoundRef& sound) = 0;                 // stops it; harmless twice or on nullptr
    virtual bool isPlaying(int channel) const = 0;
    virtual void setMasterVolume(float v) = 0;
    virtual float masterVolume() const = 0;
    virtual const std::vector<AudioCall>& calls() const = 0;
    virtual void clearCalls() = 0;
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannel = 11;
};

}  // namespace eng
