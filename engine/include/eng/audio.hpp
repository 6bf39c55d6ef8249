#pragma once
// Sounds and streams over SDL_mixer, on 32 numbered channels (1..32).
// Channel 11 is kept for the music: "any free channel" never hands it out.
// Every file is decoded whole into the mixer's format, streams too, so the music
// gets per-channel volume and fades. MP3 files are decoded by libmpg123, which
// trims the encoder's delay and padding, so a looping MP3 joins itself without a
// gap. A stream's decode runs off the main thread: loadStream() and play() return
// at once, the channel counts as playing from play() on, and it sounds as soon as
// the decode is done (its volume and fades apply from the start).
// When no audio device can be opened everything works silently: plays complete
// at the next tick (endless loops run until stopped).
// Headless (the virtual clock) a play ends on the engine's clock: in the first
// tick at which its passes have lasted as long as its decoded samples, counted
// from play() (a stream's from the tick its decode is done); endless, never.
// In a window it ends when the mixer has played it out.
// A play that gets no channel (all busy, no such channel, the mixer refuses it)
// returns 0 and is told to the engine's observers (the session log) with why,
// and on stderr the first time.
//
// Completion callbacks run on the main thread, one per engine event, in the scope
// that was current at play(): a scene that has gone gets none. The callback of a
// play that has ended runs in the tick that finds its end; that of a stopped one,
// at the next tick.
//
// Tests inspect the calls and the decoded samples through <eng/testaudio.hpp>.
#include <eng/types.hpp>
#include <functional>
#include <memory>
#include <string>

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

class Audio {
public:
    virtual ~Audio() = default;
    virtual SoundRef loadSound(const std::string& file) = 0;   // nullptr when missing
    virtual SoundRef loadStream(const std::string& file) = 0;
    // Returns the channel it plays on, 0 when it could not play.
    // A busy numbered channel is stopped first (its callback gets completed=false).
    virtual int play(const SoundRef& sound, PlayOptions options = {}) = 0;
    virtual void setVolume(int channel, float volume) = 0;     // 0..1; channel 0: the master volume
    virtual float volume(int channel) const = 0;               // channel 0: the master volume
    // Moves the channel's volume to toVolume over timeMs of engine time (channel 0: all).
    virtual void fade(int channel, float toVolume, double timeMs) = 0;
    // Fades to silence, stops the channel, then gives it back its volume from before
    // the fade, so the next sound on it is heard. A channel that plays nothing is left alone.
    virtual void fadeOut(int channel, double timeMs) = 0;
    virtual void stop(int channel) = 0;                        // 0: all
    virtual void stopAll() = 0;
    virtual void dispose(SoundRef& sound) = 0;                 // stops it; harmless twice or on nullptr
    virtual bool isPlaying(int channel) const = 0;
    virtual void setMasterVolume(float v) = 0;
    virtual float masterVolume() const = 0;
    static constexpr int kChannels = 32;
};

}  // namespace eng
