// Audio over SDL_mixer. The mixer's channel-finished callback runs on the audio
// thread (or inside Mix_HaltChannel on ours); it only queues the channel number.
// Each tick the main thread drains the queue, frees the channel and posts the
// play's completion callback into the scope that started it.
#include "../services.hpp"

#include <eng/audio.hpp>
#include <eng/engine.hpp>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

namespace eng {

struct SoundData {
    std::string file;
    bool stream = false;
    Mix_Chunk* chunk = nullptr;  // nullptr while silent or once disposed
    bool disposed = false;
    ~SoundData() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

namespace detail {
namespace {

constexpr int kChannels = Audio::kChannels;

class MixerAudio;

// The one mixer of the process, shared by every engine alive in it.
struct Mixer {
    std::mutex mutex;                       // guards owner and every queue
    std::array<MixerAudio*, kChannels> owner{};
    int users = 0;
    bool open = false;
};
Mixer& mixer() {
    static Mixer m;
    return m;
}

void SDLCALL channelFinished(int index);

class MixerAudio : public Audio {
public:
    explicit MixerAudio(Engine& engine) : engine_(engine) {
        openDevice();
    }

    ~MixerAudio() override {
        {
            std::lock_guard lock(mixer().mutex);
            for (auto& o : mixer().owner)
                if (o == this) o = nullptr;
        }
        if (open_) {
            for (int c = 1; c <= kChannels; ++c)
                if (channels_[c - 1].sound) Mix_HaltChannel(c - 1);
        }
        for (auto& weak : loaded_)
            if (auto s = weak.lock()) freeChunk(*s);
        for (auto& ch : channels_) ch = {};
        closeDevice();
    }

    // Called with the mixer mutex held.
    void queueFinished(int channel) { finished_.push_back(channel); }

    SoundRef loadSound(const std::string& file) override { return load(file, false); }
    SoundRef loadStream(const std::string& file) override { return load(file, true); }

    int play(const SoundRef& sound, PlayOptions options) override {
        drain();
        int ch = options.channel;
        if (!sound || sound->disposed || ch < 0 || ch > kChannels) ch = 0;
        else if (ch == 0) ch = freeChannel();
        else if (busy(ch)) {
            halt(ch);
            drain();
        }
        calls_.push_back({"play", sound ? sound->file : "", ch, options.loops, 0, 0});
        if (ch == 0) return 0;

        Channel& state = channels_[ch - 1];
        state.sound = sound;
        state.onComplete = std::move(options.onComplete);
        state.scope = engine_.currentScope();
        state.stopped = false;
        if (open_ && sound->chunk) {
            {
                std::lock_guard lock(mixer().mutex);
                mixer().owner[ch - 1] = this;
            }
            applyVolume(ch);
            if (Mix_PlayChannel(ch - 1, sound->chunk, options.loops < 0 ? -1 : options.loops) < 0) {
                engine_.warn(std::string("audio: could not play ") + sound->file + ": " + Mix_GetError());
                state = {};
                calls_.back().channel = 0;
                return 0;
            }
        } else if (options.loops >= 0) {
            // Silent: the play is over at once; it completes at the next tick.
            std::lock_guard lock(mixer().mutex);
            finished_.push_back(ch);
        }
        return ch;
    }

    void setVolume(int channel, float v) override {
        v = std::clamp(v, 0.0f, 1.0f);
        calls_.push_back({channel == 0 ? "master" : "volume", "", channel, 0, v, 0});
        if (channel == 0) {
            setMaster(v);
        } else if (valid(channel)) {
            fades_[channel - 1] = {};
            setChannelVolume(channel, v);
        }
    }

    float volume(int channel) const override {
        if (channel == 0) return master_;
        return valid(channel) ? volumes_[channel - 1] : 0.0f;
    }

    void fade(int channel, float toVolume, double timeMs) override {
        toVolume = std::clamp(toVolume, 0.0f, 1.0f);
        calls_.push_back({"fade", "", channel, 0, toVolume, timeMs});
        forChannels(channel, [&](int c) { startFade(c, toVolume, timeMs, false); });
    }

    void fadeOut(int channel, double timeMs) override {
        calls_.push_back({"fadeout", fileOn(channel), channel, 0, 0, timeMs});
        forChannels(channel, [&](int c) {
            if (busy(c)) startFade(c, 0, timeMs, true);
        });
    }

    void stop(int channel) override {
        if (channel == 0) return stopAll();
        calls_.push_back({"stop", fileOn(channel), channel, 0, 0, 0});
        if (valid(channel)) stopChannel(channel);
        drain();
    }

    void stopAll() override {
        calls_.push_back({"stopall", "", 0, 0, 0, 0});
        for (int c = 1; c <= kChannels; ++c) stopChannel(c);
        drain();
    }

    void dispose(SoundRef& sound) override {
        calls_.push_back({"dispose", sound ? sound->file : "", 0, 0, 0, 0});
        if (!sound) return;
        if (!sound->disposed) {
            for (int c = 1; c <= kChannels; ++c)
                if (channels_[c - 1].sound == sound) stopChannel(c);
            drain();
            freeChunk(*sound);
            sound->disposed = true;
        }
        sound.reset();
    }

    bool isPlaying(int channel) const override { return valid(channel) && busy(channel); }

    void setMasterVolume(float v) override { setVolume(0, v); }
    float masterVolume() const override { return master_; }
    const std::vector<AudioCall>& calls() const override { return calls_; }
    void clearCalls() override { calls_.clear(); }

    // Per tick: completions, then fades.
    void update() {
        drain();
        double now = engine_.now();
        for (int c = 1; c <= kChannels; ++c) {
            Fade& f = fades_[c - 1];
            if (!f.active) continue;
            double t = f.timeMs > 0 ? (now - f.startMs) / f.timeMs : 1.0;
            if (t < 1) {
                setChannelVolume(c, f.from + (f.to - f.from) * static_cast<float>(t));
                continue;
            }
            Fade done = f;
            f = {};
            setChannelVolume(c, done.to);
            if (done.stopAtEnd) {
                stopChannel(c);
                setChannelVolume(c, done.restore);
            }
        }
        drain();
    }

private:
    struct Channel {
        SoundRef sound;  // what plays (keeps the chunk alive while it does)
        std::function<void(const AudioCompletion&)> onComplete;
        ScopeId scope = kAppScope;
        bool stopped = false;
    };
    struct Fade {
        bool active = false;
        bool stopAtEnd = false;
        float from = 0, to = 0, restore = 0;
        double startMs = 0, timeMs = 0;
    };

    Engine& engine_;
    bool open_ = false;
    float master_ = 1;
    std::array<Channel, kChannels> channels_{};
    std::array<float, kChannels> volumes_ = [] {
        std::array<float, kChannels> v{};
        v.fill(1.0f);
        return v;
    }();
    std::array<Fade, kChannels> fades_{};
    std::vector<int> finished_;  // guarded by the mixer mutex
    std::vector<int> draining_;
    std::vector<std::weak_ptr<SoundData>> loaded_;
    std::vector<AudioCall> calls_;

    static bool valid(int channel) { return channel >= 1 && channel <= kChannels; }
    bool busy(int channel) const { return channels_[channel - 1].sound != nullptr; }

    std::string fileOn(int channel) const {
        return valid(channel) && busy(channel) ? channels_[channel - 1].sound->file : "";
    }

    template <class Fn>
    void forChannels(int channel, Fn fn) {
        if (channel == 0)
            for (int c = 1; c <= kChannels; ++c) fn(c);
        else if (valid(channel))
            fn(channel);
    }

    void openDevice() {
        Mixer& m = mixer();
        if (m.users++ == 0) {
            if (engine_.config().headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
                Mix_AllocateChannels(kChannels);
                Mix_ChannelFinished(channelFinished);
                m.open = true;
            } else {
                engine_.warn(std::string("audio: no audio device (") + SDL_GetError() +
                             "); sounds are silent");
            }
        }
        open_ = m.open;
        if (open_)
            for (int c = 1; c <= kChannels; ++c) applyVolume(c);
    }

    void closeDevice() {
        Mixer& m = mixer();
        if (--m.users > 0) return;
        if (m.open) {
            Mix_ChannelFinished(nullptr);
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        Mix_Quit();
        m.open = false;
    }

    SoundRef load(const std::string& file, bool stream) {
        calls_.push_back({stream ? "loadstream" : "load", file, 0, 0, 0, 0});
        std::string path = engine_.resolveAsset(file);
        if (path.empty()) {
            engine_.warn("audio: sound file not found: " + file);
            return nullptr;
        }
        auto sound = std::make_shared<SoundData>();
        sound->file = file;
        sound->stream = stream;
        if (open_) {
            sound->chunk = Mix_LoadWAV(path.c_str());
            if (!sound->chunk) {
                engine_.warn("audio: cannot decode " + path + ": " + Mix_GetError());
                return nullptr;
            }
        }
        std::erase_if(loaded_, [](const auto& w) { return w.expired(); });
        loaded_.push_back(sound);
        return sound;
    }

    void freeChunk(SoundData& sound) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);  // halts any channel still on it
        sound.chunk = nullptr;
    }

    int freeChannel() {
        for (int c = 1; c <= kChannels; ++c) {
            if (c == engine_.config().reservedChannel || busy(c)) continue;
            if (open_ && Mix_Playing(c - 1)) continue;
            return c;
        }
        return 0;
    }

    // Stops what plays on the channel; its completion (completed=false) is queued.
    void halt(int channel) {
        Channel& state = channels_[channel - 1];
        if (!state.sound) return;
        state.stopped = true;
        if (open_ && state.sound->chunk) {
            Mix_HaltChannel(channel - 1);  // queues the channel through the callback
        }
        std::lock_guard lock(mixer().mutex);
        finished_.push_back(channel);  // a second entry for a channel is ignored
    }

    void stopChannel(int channel) {
        Fade& f = fades_[channel - 1];
        if (f.active && f.stopAtEnd) setChannelVolume(channel, f.restore);
        if (f.stopAtEnd) f = {};
        halt(channel);
    }

    void startFade(int channel, float to, double timeMs, bool stopAtEnd) {
        Fade& f = fades_[channel - 1];
        float restore = f.active && f.stopAtEnd ? f.restore : volumes_[channel - 1];
        f = {true, stopAtEnd, volumes_[channel - 1], to, restore, engine_.now(), timeMs};
        if (timeMs <= 0) update();
    }

    void setChannelVolume(int channel, float v) {
        volumes_[channel - 1] = v;
        applyVolume(channel);
    }

    void setMaster(float v) {
        master_ = v;
        for (int c = 1; c <= kChannels; ++c) applyVolume(c);
    }

    void applyVolume(int channel) {
        if (!open_) return;
        Mix_Volume(channel - 1, static_cast<int>(volumes_[channel - 1] * master_ * MIX_MAX_VOLUME + 0.5f));
    }

    // Frees the channels whose plays have ended and posts their callbacks.
    void drain() {
        draining_.clear();
        {
            std::lock_guard lock(mixer().mutex);
            draining_.swap(finished_);
        }
        for (int ch : draining_) {
            Channel& state = channels_[ch - 1];
            if (!state.sound) continue;  // already handled
            if (open_ && state.sound->chunk && !state.stopped && Mix_Playing(ch - 1)) continue;
            AudioCompletion done{ch, !state.stopped};
            auto callback = std::move(state.onComplete);
            ScopeId scope = state.scope;
            state = {};
            if (callback) engine_.post(scope, [callback = std::move(callback), done] { callback(done); });
        }
    }
};

void SDLCALL channelFinished(int index) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (index >= 0 && index < kChannels && m.owner[index]) m.owner[index]->queueFinished(index + 1);
}

}  // namespace

std::unique_ptr<Audio> makeAudio(Engine& engine) { return std::make_unique<MixerAudio>(engine); }

void updateAudio(Audio& audio) { static_cast<MixerAudio&>(audio).update(); }

}  // namespace detail
}  // namespace eng
