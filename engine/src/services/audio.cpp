// Audio over SDL_mixer. The mixer's channel-finished callback runs on the audio
// thread (or inside Mix_HaltChannel on ours); it only queues the channel number.
// Each tick the main thread drains the queue, frees the channel and posts the
// play's completion callback into the scope that started it.
//
// Headless, the game runs on a virtual clock while SDL's dummy driver mixes in
// real time, so the mixer's own ends are not listened to: a play ends when its
// passes have lasted, on the engine's clock, as long as its decoded samples do,
// and its channel is halted then. A stream's play is timed from the tick that
// takes its decode over, when it starts sounding.
//
// MP3 files are decoded by libmpg123 (gapless: the encoder's delay and padding,
// which the LAME tag records, are cut), the rest by SDL_mixer. A stream's MP3
// decode runs on a thread of its own; the main thread takes the finished chunk
// over at the next play() or tick, and a play made before then starts sounding
// when it does. A WAV sound decodes (and converts to the mixer's rate) on a
// thread of its own too, so that a scene's build does not wait for sounds it
// plays later; a play made before that decode is done waits for it.
#include "../runtime/runtime.hpp"
#include "../services.hpp"

#include <eng/audio.hpp>
#include <eng/testaudio.hpp>
#include <eng/engine.hpp>
#include <eng/events.hpp>

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <mpg123.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

namespace detail {
namespace {

// A chunk owned by SDL_mixer's allocator, so Mix_FreeChunk frees it whole.
Mix_Chunk* chunkOf(Uint8* samples, Uint32 bytes) {
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_free(samples);
        return nullptr;
    }
    chunk->allocated = 1;
    chunk->abuf = samples;
    chunk->alen = bytes;
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

struct Mpg123Handle {
    mpg123_handle* h = nullptr;
    ~Mpg123Handle() {
        if (h) mpg123_delete(h);  // closes the file too
    }
};

// An MP3 file opened and its first frame read, ready to decode as 16-bit samples
// at its own rate and channel count.
struct Mp3Reader {
    Mpg123Handle mh;
    long rate = 0;
    int channels = 0;

    bool open(const std::string& path, std::string& error) {
        int err = MPG123_OK;
        mh.h = mpg123_new(nullptr, &err);
        if (!mh.h) {
            error = mpg123_plain_strerror(err);
            return false;
        }
        // Gapless is on by default; said here because the loop depends on it.
        mpg123_param(mh.h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
        int encoding = 0;
        if (mpg123_open(mh.h, path.c_str()) != MPG123_OK ||
            mpg123_getformat(mh.h, &rate, &channels, &encoding) != MPG123_OK) {
            error = mpg123_strerror(mh.h);
            return false;
        }
        mpg123_format_none(mh.h);
        if (mpg123_format(mh.h, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) {
            error = mpg123_strerror(mh.h);
            return false;
        }
        return true;
    }

    // The whole file in the mixer's format; nullptr with error set on failure,
    // nullptr with error empty when cancelled. Decodes straight into the chunk's
    // buffer, whose size the LAME tag tells in advance.
    Mix_Chunk* decode(const std::atomic<bool>* cancel, std::string& error) {
        const size_t frameBytes = static_cast<size_t>(channels) * 2;
        const off_t frames = mpg123_length(mh.h);
        Buffer pcm;
        if (!pcm.grow(frames > 0 ? static_cast<size_t>(frames) * frameBytes : size_t{1} << 20)) {
            error = "out of memory";
            return nullptr;
        }
        for (;;) {
            if (cancel && cancel->load(std::memory_order_relaxed)) return nullptr;
            if (pcm.used == pcm.size && !pcm.grow(pcm.size + pcm.size / 2)) {
                error = "out of memory";
                return nullptr;
            }
            size_t got = 0;
            const int rc = mpg123_read(mh.h, pcm.data + pcm.used, std::min<size_t>(pcm.size - pcm.used, 65536), &got);
            pcm.used += got;
            if (rc == MPG123_DONE) break;
            if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
                error = mpg123_strerror(mh.h);
                return nullptr;
            }
        }
        if (pcm.used < frameBytes) {
            error = "no audio in the file";
            return nullptr;
        }
        if (!toMixerFormat(pcm)) {
            error = std::string("cannot convert it to the mixer's format: ") + SDL_GetError();
            return nullptr;
        }
        Mix_Chunk* chunk = chunkOf(pcm.data, static_cast<Uint32>(pcm.used));
        pcm.data = nullptr;  // the chunk owns it now (or it was freed)
        if (!chunk) error = "out of memory";
        return chunk;
    }

private:
    // Samples in SDL's allocator, so a chunk can own them.
    struct Buffer {
        Uint8* data = nullptr;
        size_t size = 0, used = 0;
        bool grow(size_t to) {
            auto* more = static_cast<Uint8*>(SDL_realloc(data, to));
            if (!more) return false;
            data = more;
            size = to;
            return true;
        }
        ~Buffer() { SDL_free(data); }
    };

    // Converts the 16-bit samples in place when the mixer's rate, format or
    // channel count differ.
    bool toMixerFormat(Buffer& pcm) {
        int devRate = 0, devChannels = 0;
        Uint16 devFormat = 0;
        Mix_QuerySpec(&devRate, &devFormat, &devChannels);
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                              devFormat, static_cast<Uint8>(devChannels), devRate) < 0)
            return false;
        if (!cvt.needed) return true;
        if (!pcm.grow(pcm.used * static_cast<size_t>(std::max(1, cvt.len_mult)))) return false;
        cvt.buf = pcm.data;
        cvt.len = static_cast<int>(pcm.used);
        if (SDL_ConvertAudio(&cvt) < 0) return false;
        pcm.used = static_cast<size_t>(cvt.len_cvt);
        return true;
    }
};

// A stream's decode on its own thread. The thread writes chunk and error, then
// sets done; the main thread reads them only after it has seen done.
struct Decoding {
    Mp3Reader reader;
    std::string wavPath;  // set: a WAV file that SDL_mixer decodes, in place of the reader
    std::thread worker;
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    Mix_Chunk* chunk = nullptr;
    std::string error;

    void start() {
        worker = std::thread([this] {
            if (wavPath.empty()) {
                chunk = reader.decode(&cancel, error);
            } else if (!(chunk = Mix_LoadWAV(wavPath.c_str()))) {
                error = Mix_GetError();
            }
            done.store(true, std::memory_order_release);
        });
    }
    // Stops the thread, waiting for it; the chunk it made is kept.
    void finish(bool cancelled) {
        if (cancelled) cancel.store(true, std::memory_order_relaxed);
        if (worker.joinable()) worker.join();
    }
    ~Decoding() {
        finish(true);
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// Whether the file starts as a RIFF WAVE file does; a file that does not is
// left to SDL_mixer's own loading, which tells at once what it is.
bool looksLikeWav(const std::string& path) {
    char head[12] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

bool isMp3(const std::string& file) {
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".mp3";
}

}  // namespace
}  // namespace detail

struct SoundData {
    std::string file;
    bool stream = false;
    Mix_Chunk* chunk = nullptr;  // nullptr while silent, decoding, or once disposed
    std::unique_ptr<detail::Decoding> decoding;  // a stream's decode still to be taken over
    bool disposed = false;
    void release() {
        decoding.reset();  // cancels a decode that runs
        if (chunk) Mix_FreeChunk(chunk);  // halts any channel still on it
        chunk = nullptr;
    }
    ~SoundData() { release(); }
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

// ALSA reports every device it fails to find on stderr, several lines each; the
// engine says in one line of its own that sounds are silent.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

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
            if (auto s = weak.lock()) s->release();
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
        std::string dropReason;
        if (!sound || sound->disposed) {
            ch = 0;
        } else if (ch < 0 || ch > kChannels) {
            dropReason = "there is no channel " + std::to_string(ch);
            ch = 0;
        } else if (ch == 0) {
            ch = freeChannel();
            if (ch == 0) dropReason = "every channel is busy";
        } else if (busy(ch)) {
            halt(ch);
            drain();
        }
        const int loops = options.loops;
        auto logged = [&](int channel) {
            log({"play", sound ? sound->file : "", channel, loops, 0, 0});
            return channel;
        };
        if (ch == 0) {
            if (!dropReason.empty()) dropped(sound->file, options.channel, dropReason);
            return logged(0);
        }

        // A sound (not a stream) is played at once: its decode, if still running, is waited for.
        if (!sound->stream) finishDecode(*sound);
        takeOver(*sound);
        Channel& state = channels_[ch - 1];
        state.sound = sound;
        state.onComplete = std::move(options.onComplete);
        state.scope = engine_.currentScope();
        state.stopped = false;
        state.loops = loops;
        if (open_ && (sound->chunk || sound->decoding)) {
            {
                std::lock_guard lock(mixer().mutex);
                mixer().owner[ch - 1] = gameClock_ ? nullptr : this;
            }
            applyVolume(ch);
            if (sound->decoding) {
                state.waiting = true;  // starts at the tick that takes the decode over
            } else if (!startChannel(ch)) {
                state = {};
                return logged(0);
            }
            if (!state.waiting) timeFromNow(state);
        } else if (loops >= 0) {
            // Silent: the play is over at once; it completes at the next tick.
            std::lock_guard lock(mixer().mutex);
            finished_.push_back(ch);
        }
        engine_.notify({EventKind::SoundStarted, sound->file, ch, loops, volumes_[ch - 1]});
        return logged(ch);
    }

    void setVolume(int channel, float v) override {
        v = std::clamp(v, 0.0f, 1.0f);
        log({channel == 0 ? "master" : "volume", "", channel, 0, v, 0});
        engine_.notify({EventKind::Volume, "", channel, 0, v});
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
        log({"fade", "", channel, 0, toVolume, timeMs});
        engine_.notify({EventKind::Fade, "", channel, 0, toVolume, timeMs});
        forChannels(channel, [&](int c) { startFade(c, toVolume, timeMs, false); });
    }

    void fadeOut(int channel, double timeMs) override {
        log({"fadeout", fileOn(channel), channel, 0, 0, timeMs});
        engine_.notify({EventKind::FadeOut, fileOn(channel), channel, 0, 0, timeMs});
        forChannels(channel, [&](int c) {
            if (busy(c)) startFade(c, 0, timeMs, true);
        });
    }

    void stop(int channel) override {
        if (channel == 0) return stopAll();
        log({"stop", fileOn(channel), channel, 0, 0, 0});
        if (valid(channel)) stopChannel(channel);
        drain();
    }

    void stopAll() override {
        log({"stopall", "", 0, 0, 0, 0});
        for (int c = 1; c <= kChannels; ++c) stopChannel(c);
        drain();
    }

    void dispose(SoundRef& sound) override {
        log({"dispose", sound ? sound->file : "", 0, 0, 0, 0});
        if (!sound) return;
        if (!sound->disposed) {
            for (int c = 1; c <= kChannels; ++c)
                if (channels_[c - 1].sound == sound) stopChannel(c);
            drain();
            sound->release();
            sound->disposed = true;
        }
        sound.reset();
    }

    bool isPlaying(int channel) const override { return valid(channel) && busy(channel); }

    void setMasterVolume(float v) override { setVolume(0, v); }
    float masterVolume() const override { return master_; }

    // At the start of a tick: headless, the plays whose time has passed on the
    // engine's clock end (completed); then every play that has ended frees its
    // channel and posts its callback, which runs in this same tick.
    void endPlays() {
        if (gameClock_) {
            const double now = engine_.now() + runtime::kTimeEpsilon;
            for (int c = 1; c <= kChannels; ++c) {
                const Channel& state = channels_[c - 1];
                if (!state.sound || state.stopped || state.endsAtMs > now) continue;
                Mix_HaltChannel(c - 1);  // the dummy driver may not have mixed it all yet
                std::lock_guard lock(mixer().mutex);
                finished_.push_back(c);
            }
        }
        drain();
    }

    // Per tick, at its end: decodes taken over (and their plays started), plays
    // stopped during the tick, then fades.
    void update() {
        drain();
        startDecoded();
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

    // ---- what tests look at (eng/testaudio.hpp) ----
    void record() {
        recording_ = true;
        calls_.clear();
    }
    const std::vector<testaudio::Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Waits for the sound's decode and takes it over.
    void finishDecode(SoundData& sound) {
        if (sound.decoding) sound.decoding->finish(false);
        takeOver(sound);
    }

private:
    struct Channel {
        SoundRef sound;  // what plays (keeps the chunk alive while it does)
        std::function<void(const AudioCompletion&)> onComplete;
        ScopeId scope = kAppScope;
        bool stopped = false;
        bool waiting = false;  // played while its stream was still being decoded
        int loops = 0;
        // Headless: the engine time at which its last pass ends (never while
        // endless or still waiting for its decode).
        double endsAtMs = kNever;
    };
    struct Fade {
        bool active = false;
        bool stopAtEnd = false;
        float from = 0, to = 0, restore = 0;
        double startMs = 0, timeMs = 0;
    };

    static constexpr double kNever = std::numeric_limits<double>::infinity();

    Engine& engine_;
    bool open_ = false;
    bool gameClock_ = false;  // headless with a device: plays end on the engine's clock
    bool dropWarned_ = false;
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
    bool recording_ = false;  // only tests record: the game keeps no log
    std::vector<testaudio::Call> calls_;

    static bool valid(int channel) { return channel >= 1 && channel <= kChannels; }
    bool busy(int channel) const { return channels_[channel - 1].sound != nullptr; }

    void log(testaudio::Call call) {
        if (recording_) calls_.push_back(std::move(call));
    }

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
            const bool headless = engine_.config().headless;
            if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            snd_lib_error_set_handler(quietAlsa);
            // SDL's dummy driver sleeps a whole buffer between mixes, and closing
            // the device waits for that sleep: headless, small buffers close fast.
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                Mix_OpenAudio(44100, AUDIO_S16SYS, 2, headless ? 256 : 1024) == 0) {
                Mix_AllocateChannels(kChannels);
                Mix_ChannelFinished(channelFinished);
                m.open = true;
            } else {
                engine_.warn(std::string("audio: no audio device (") + SDL_GetError() +
                             "); sounds are silent");
            }
            snd_lib_error_set_handler(nullptr);
        }
        open_ = m.open;
        gameClock_ = open_ && engine_.config().headless;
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
        log({stream ? "loadstream" : "load", file, 0, 0, 0, 0});
        std::string path = engine_.resolveAsset(file);
        if (path.empty()) {
            engine_.warn("audio: sound file not found: " + file);
            return nullptr;
        }
        auto sound = std::make_shared<SoundData>();
        sound->file = file;
        sound->stream = stream;
        if (open_) {
            std::string error;
            if (!decode(*sound, path, error)) {
                engine_.warn("audio: cannot decode " + path + ": " + error);
                return nullptr;
            }
        }
        std::erase_if(loaded_, [](const auto& w) { return w.expired(); });
        loaded_.push_back(sound);
        return sound;
    }

    // A stream's MP3 is opened here (so a file that is no MP3 fails now) and
    // decoded on its own thread; a WAV file too (one whose data turns out damaged
    // plays silently, with a warning); anything else decodes at once.
    bool decode(SoundData& sound, const std::string& path, std::string& error) {
        if (!isMp3(path) && looksLikeWav(path)) {
            auto job = std::make_unique<Decoding>();
            job->wavPath = path;
            job->start();
            sound.decoding = std::move(job);
            return true;
        }
        if (!isMp3(path)) {
            sound.chunk = Mix_LoadWAV(path.c_str());
            if (!sound.chunk) error = Mix_GetError();
            return sound.chunk != nullptr;
        }
        auto job = std::make_unique<Decoding>();
        if (!job->reader.open(path, error)) return false;
        if (sound.stream) {
            job->start();
            sound.decoding = std::move(job);
            return true;
        }
        sound.chunk = job->reader.decode(nullptr, error);
        return sound.chunk != nullptr;
    }

    // Takes a finished decode over: its chunk becomes the sound's.
    void takeOver(SoundData& sound) {
        if (!sound.decoding || !sound.decoding->done.load(std::memory_order_acquire)) return;
        sound.decoding->finish(false);
        sound.chunk = std::exchange(sound.decoding->chunk, nullptr);
        if (!sound.chunk)
            engine_.warn("audio: cannot decode " + sound.file + ": " + sound.decoding->error +
                         "; it plays silently");
        sound.decoding.reset();
    }

    // Starts the plays that waited for their decode, once it is done.
    void startDecoded() {
        for (auto& weak : loaded_)
            if (auto s = weak.lock()) takeOver(*s);
        for (int c = 1; c <= kChannels; ++c) {
            Channel& state = channels_[c - 1];
            if (!state.waiting || state.sound->decoding) continue;
            state.waiting = false;
            // A decode or a start that failed leaves the play silent: a finite
            // one is over at once, an endless one runs until it is stopped.
            if (state.sound->chunk && startChannel(c)) {
                timeFromNow(state);
            } else if (state.loops >= 0) {
                std::lock_guard lock(mixer().mutex);
                finished_.push_back(c);
            }
        }
    }

    bool startChannel(int channel) {
        Channel& state = channels_[channel - 1];
        if (Mix_PlayChannel(channel - 1, state.sound->chunk, state.loops < 0 ? -1 : state.loops) >= 0)
            return true;
        dropped(state.sound->file, channel, std::string("the mixer would not play it: ") + Mix_GetError());
        return false;
    }

    // Headless: a play that starts sounding now ends once all its passes have
    // lasted as long as the decoded samples; an endless one never does.
    void timeFromNow(Channel& state) const {
        if (!gameClock_ || state.loops < 0) return;
        state.endsAtMs = engine_.now() + lengthMs(*state.sound->chunk) * (state.loops + 1);
    }

    // How long a decoded chunk plays at the mixer's rate.
    static double lengthMs(const Mix_Chunk& chunk) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0) return 0;
        const double frameBytes = channels * (SDL_AUDIO_BITSIZE(format) / 8);
        return chunk.alen / frameBytes * 1000.0 / rate;
    }

    // A play that gets no channel: the observers are told each time (the
    // session log), stderr once, so that a game that drops many is not flooded.
    void dropped(const std::string& file, int channel, const std::string& why) {
        engine_.notify({EventKind::SoundDropped, file, channel, 0, 0, 0, false, why});
        if (dropWarned_) return;
        dropWarned_ = true;
        engine_.warn("audio: " + file + " was not played: " + why +
                     " (sounds dropped after it are not warned about again)");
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
        state.waiting = false;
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
            engine_.notify({EventKind::SoundEnded, state.sound->file, ch, 0, 0, 0, done.completed});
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

MixerAudio* mixerAudio(const Audio& audio) {
    return dynamic_cast<MixerAudio*>(const_cast<Audio*>(&audio));
}

}  // namespace

std::unique_ptr<Audio> makeAudio(Engine& engine) { return std::make_unique<MixerAudio>(engine); }

void endAudioPlays(Audio& audio) { static_cast<MixerAudio&>(audio).endPlays(); }

void updateAudio(Audio& audio) { static_cast<MixerAudio&>(audio).update(); }

}  // namespace detail

namespace testaudio {

void record(Audio& audio) {
    if (auto* a = detail::mixerAudio(audio)) a->record();
}

const std::vector<Call>& calls(const Audio& audio) {
    static const std::vector<Call> none;
    auto* a = detail::mixerAudio(audio);
    return a ? a->calls() : none;
}

void clear(Audio& audio) {
    if (auto* a = detail::mixerAudio(audio)) a->clearCalls();
}

DecodedSound decoded(Audio& audio, const SoundRef& sound) {
    DecodedSound out;
    auto* a = detail::mixerAudio(audio);
    if (!a || !sound) return out;
    a->finishDecode(*sound);
    Uint16 format = 0;
    if (!sound->chunk || !Mix_QuerySpec(&out.rate, &format, &out.channels)) return {};
    const Uint8* bytes = sound->chunk->abuf;
    const size_t size = sound->chunk->alen;
    if (format == AUDIO_S16SYS) {
        out.samples.resize(size / 2);
        for (size_t i = 0; i < out.samples.size(); ++i) {
            Sint16 v;
            std::memcpy(&v, bytes + 2 * i, 2);
            out.samples[i] = v / 32768.0f;
        }
    } else if (format == AUDIO_F32SYS) {
        out.samples.resize(size / 4);
        std::memcpy(out.samples.data(), bytes, out.samples.size() * 4);
    } else {
        return {};
    }
    return out;
}

}  // namespace testaudio
}  // namespace eng
