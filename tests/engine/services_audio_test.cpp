// Audio over the real mixer on SDL's dummy driver (which plays in real time):
// channels, plays that end on the engine's clock, completions on the main thread
// and in their scope, plays dropped for want of a channel, volumes and fades as
// the mixer sees them, dispose, the silent fallback without a device, and the
// game's MP3 music decoded off the main thread.
#include "services_test_support.hpp"
#include "support/engine_fixture.hpp"

#include <eng/audio.hpp>
#include <eng/events.hpp>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

using eng::AudioCompletion;
using eng::PlayOptions;
using enginetest::HeadlessEngine;
using servicestest::writeWav;

namespace {

const std::filesystem::path kGameMusic = std::filesystem::path(TEST_ASSET_DIR) / "ocean.mp3";

// An engine whose asset folder holds a short and a long sound, a file named
// like an MP3 that is none, and the game's music when it has been generated.
struct AudioHost : HeadlessEngine {
    AudioHost()
        : HeadlessEngine([](eng::HostConfig& c) {
              const std::filesystem::path dir = std::filesystem::path(c.dataDir).parent_path() / "assets";
              c.assetDir = dir.string();
              std::filesystem::create_directories(dir);
              writeWav(dir / "blip.wav", 60);
              writeWav(dir / "long.wav", 3000);
              writeWav(dir / "ocean.wav", 1000);
              // At the mixer's own rate, so their decoded lengths are exact.
              writeWav(dir / "beat100.wav", 100, 44100);
              writeWav(dir / "beat110.wav", 110, 44100);
              writeWav(dir / "beat2990.wav", 2990, 44100);
              std::ofstream(dir / "noise.mp3", std::ios::binary) << std::string(4000, '\x5a');
              if (std::filesystem::exists(kGameMusic)) std::filesystem::copy_file(kGameMusic, dir / "ocean.mp3");
          }) {}
    eng::Audio& audio() { return engine().audio(); }

    // Ticks the engine until pred holds: the dummy driver plays about in real
    // time, on a thread the machine's load can hold back for long, so the bound
    // is only a safety net against a hang; what a test asserts never depends on it.
    template <class Pred>
    bool waitFor(Pred pred, int timeoutMs = 120000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            engine().step();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Waits, without ticking the engine, for the dummy driver's mixer; bounded
    // only against a hang, like waitFor.
    template <class Pred>
    static bool waitForMixer(Pred pred, int timeoutMs = 120000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Mixer volume of a channel numbered 1..32 (0..128).
    static int mixerVolume(int channel) { return Mix_Volume(channel - 1, -1); }
};

class ServicesAudio : public ::testing::Test {
protected:
    AudioHost host;
    eng::Audio& audio() { return host.audio(); }
};

PlayOptions on(int channel, int loops = 0) {
    PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    return o;
}

}  // namespace

TEST_F(ServicesAudio, AnyFreeChannelSkipsTheMusicChannelUntilAllAreTaken) {
    const int kKept = host.engine().config().reservedChannel;  // the test host keeps channel 11
    ASSERT_EQ(kKept, 11);
    eng::SoundRef s = audio().loadSound("long.wav");
    ASSERT_TRUE(s);
    std::vector<int> got;
    for (int i = 0; i < eng::Audio::kChannels - 1; ++i) got.push_back(audio().play(s, on(0, -1)));
    std::vector<int> expected;
    for (int c = 1; c <= eng::Audio::kChannels; ++c)
        if (c != kKept) expected.push_back(c);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(audio().play(s, on(0)), 0) << "only the music channel is left, and it is never handed out";
    EXPECT_FALSE(audio().isPlaying(kKept));
    EXPECT_EQ(audio().play(s, on(kKept, -1)), kKept);
    EXPECT_TRUE(Mix_Playing(kKept - 1));
    audio().stop(5);
    EXPECT_FALSE(audio().isPlaying(5));
    EXPECT_EQ(audio().play(s, on(0)), 5);  // the freed channel is handed out again
    audio().stopAll();
    for (int c = 1; c <= eng::Audio::kChannels; ++c) EXPECT_FALSE(audio().isPlaying(c)) << c;
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Counts the bytes the mixer plays on one of its channels (SDL_mixer runs a
// channel's effects on every buffer it mixes for it, on the audio thread, and
// drops them when the channel's play ends).
struct MixedBytes {
    std::atomic<long long> bytes{0};
    int watched = -1;
    static void SDLCALL count(int, void*, int len, void* self) {
        static_cast<MixedBytes*>(self)->bytes += len;
    }
    bool watch(int channel) {
        watched = channel - 1;
        return Mix_RegisterEffect(watched, count, nullptr, this) != 0;
    }
    ~MixedBytes() {
        if (watched >= 0) Mix_UnregisterEffect(watched, count);  // when the play did not end
    }
};

TEST_F(ServicesAudio, CompletionsComeOnTheMainThreadOneEventEach) {
    eng::SoundRef s = audio().loadSound("blip.wav");
    ASSERT_TRUE(s);
    const eng::testaudio::DecodedSound pcm = eng::testaudio::decoded(audio(), s);
    const long long passBytes = static_cast<long long>(pcm.samples.size()) * 2;
    ASSERT_GT(passBytes, 0);
    const double passMs = 1000.0 * static_cast<double>(pcm.frames()) / pcm.rate;
    const auto mainThread = std::this_thread::get_id();
    std::vector<AudioCompletion> done;
    std::vector<double> doneAt;
    auto options = [&](int channel, int loops) {
        PlayOptions o = on(channel, loops);
        o.onComplete = [&, mainThread](const AudioCompletion& c) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            done.push_back(c);
            doneAt.push_back(host->now());
        };
        return o;
    };
    MixedBytes mixedA, mixedB;
    ASSERT_TRUE(mixedA.watch(3));
    ASSERT_TRUE(mixedB.watch(4));
    const double start = host->now();
    const int a = audio().play(s, options(3, 2));  // three passes of 60 ms
    const int b = audio().play(s, options(4, 0));
    ASSERT_EQ(a, 3);
    ASSERT_EQ(b, 4);
    // The dummy driver plays them out in real time while the engine's clock
    // stands still: what the mixer played, however long the machine took.
    ASSERT_TRUE(AudioHost::waitForMixer([] { return !Mix_Playing(2) && !Mix_Playing(3); }));
    EXPECT_GE(mixedA.bytes.load(), 3 * passBytes) << "the loops were not played";
    EXPECT_GE(mixedB.bytes.load(), passBytes);
    EXPECT_LT(mixedB.bytes.load(), 2 * passBytes) << "the single pass was played more than once";
    // The mixer's own ends end nothing: the plays last their time on the engine's clock.
    host->step();
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(audio().isPlaying(a));
    EXPECT_TRUE(audio().isPlaying(b));
    ASSERT_TRUE(host.waitFor([&] { return done.size() == 2; }));
    EXPECT_EQ(done[0].channel, b);  // the single pass ends first
    EXPECT_EQ(done[1].channel, a);
    EXPECT_TRUE(done[0].completed);
    EXPECT_TRUE(done[1].completed);
    // Each in the first tick at which its passes have lasted.
    const double tick = host->frameMs();
    EXPECT_DOUBLE_EQ(doneAt[0], start + std::ceil(passMs / tick - 1e-9) * tick);
    EXPECT_DOUBLE_EQ(doneAt[1], start + std::ceil(3 * passMs / tick - 1e-9) * tick);
    EXPECT_FALSE(audio().isPlaying(a));
    // Nothing more comes, however long we wait.
    host->advance(100);
    EXPECT_EQ(done.size(), 2u);
}

// Sounds of known length, each played a few ticks in: it ends in the first tick
// at which all its passes have lasted on the engine's clock, however far the
// dummy driver has got; the callback runs in that tick, the session's observers
// hear of it at that time, the channel is free again and the mixer is quiet on it.
struct EndCase {
    const char* name;
    const char* file;
    int loops;
    int ticks;  // from the play to its end; 0: it never ends
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ServicesAudioEnds : public ServicesAudio, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ServicesAudioEnds, APlayEndsAtTheTickItsLengthHasPassed) {
    const EndCase& c = GetParam();
    struct Ends : eng::EventObserver {
        std::vector<std::pair<eng::EngineEvent, double>> seen;
        void onEvent(const eng::EngineEvent& e, double atMs) override {
            if (e.kind == eng::EventKind::SoundEnded) seen.emplace_back(e, atMs);
        }
    } ends;
    host->addObserver(&ends);
    eng::SoundRef s = audio().loadSound(c.file);
    ASSERT_TRUE(s);
    host->advance(200);  // started between ticks, as a touch does
    std::vector<AudioCompletion> done;
    std::vector<double> doneAt;
    PlayOptions o = on(0, c.loops);
    o.onComplete = [&](const AudioCompletion& d) {
        done.push_back(d);
        doneAt.push_back(host->now());
    };
    const double start = host->now();
    const int ch = audio().play(s, o);
    ASSERT_NE(ch, 0);
    const int ticks = c.ticks > 0 ? c.ticks : 300;
    for (int t = 1; t < ticks; ++t) {
        host->step();
        ASSERT_TRUE(audio().isPlaying(ch)) << "ended early, at tick " << t;
    }
    host->step();
    if (c.ticks == 0) {
        EXPECT_TRUE(audio().isPlaying(ch)) << "an endless play never ends";
        EXPECT_TRUE(Mix_Playing(ch - 1));
        EXPECT_TRUE(done.empty());
        audio().stop(ch);
        host->step();
        ASSERT_EQ(done.size(), 1u);
        EXPECT_FALSE(done[0].completed);
    } else {
        EXPECT_FALSE(audio().isPlaying(ch));
        EXPECT_FALSE(Mix_Playing(ch - 1)) << "the mixer's channel is halted at the play's end";
        ASSERT_EQ(done.size(), 1u) << "the callback runs in the tick of the end";
        EXPECT_TRUE(done[0].completed);
        EXPECT_EQ(done[0].channel, ch);
        EXPECT_DOUBLE_EQ(doneAt[0], start + ticks * host->frameMs());
        ASSERT_EQ(ends.seen.size(), 1u);
        EXPECT_TRUE(ends.seen[0].first.ok);
        EXPECT_EQ(ends.seen[0].first.subject, c.file);
        EXPECT_DOUBLE_EQ(ends.seen[0].second, start + ticks * host->frameMs());
        EXPECT_EQ(audio().play(s, on(0)), ch) << "the channel is handed out again";
    }
    host->removeObserver(&ends);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ServicesAudioEnds,
    ::testing::Values(EndCase{"OnePassEndingOnATick", "beat100.wav", 0, 3},  // 100 ms: 3 ticks exactly
                      EndCase{"OnePassBetweenTicks", "beat110.wav", 0, 4},   // 110 ms: the 4th tick
                      EndCase{"ThreePasses", "beat100.wav", 2, 9},
                      EndCase{"TwoPassesBetweenTicks", "beat110.wav", 1, 7},  // 220 ms
                      EndCase{"ThreeSecondsOfGameTime", "beat2990.wav", 0, 90},
                      EndCase{"Endless", "beat100.wav", -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A play that finds no channel returns 0, and the session's observers hear of
// each one with the file and why; stderr hears of the first only.
TEST_F(ServicesAudio, APlayWithNoChannelIsToldEachTimeAndWarnedOnce) {
    struct Drops : eng::EventObserver {
        std::vector<eng::EngineEvent> seen;
        void onEvent(const eng::EngineEvent& e, double) override {
            if (e.kind == eng::EventKind::SoundDropped) seen.push_back(e);
        }
    } drops;
    host->addObserver(&drops);
    eng::SoundRef lasting = audio().loadSound("long.wav");
    eng::SoundRef blip = audio().loadSound("blip.wav");
    for (int i = 0; i < eng::Audio::kChannels - 1; ++i) ASSERT_NE(audio().play(lasting, on(0, -1)), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio().play(blip, on(0)), 0);
    EXPECT_EQ(audio().play(lasting, on(0)), 0);
    EXPECT_EQ(audio().play(blip, on(eng::Audio::kChannels + 1)), 0);
    const std::string warned = testing::internal::GetCapturedStderr();
    host->removeObserver(&drops);
    ASSERT_EQ(drops.seen.size(), 3u);
    EXPECT_EQ(eng::describe(drops.seen[0]), "sound-drop channel=0 file=\"blip.wav\" reason=\"every channel is busy\"");
    EXPECT_EQ(eng::describe(drops.seen[1]), "sound-drop channel=0 file=\"long.wav\" reason=\"every channel is busy\"");
    EXPECT_EQ(eng::describe(drops.seen[2]), "sound-drop channel=33 file=\"blip.wav\" reason=\"there is no channel 33\"");
    EXPECT_NE(warned.find("blip.wav was not played: every channel is busy"), std::string::npos) << warned;
    EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << "one warning a session: " << warned;
    // A freed channel takes the next play again, with no word of a drop.
    audio().stop(5);
    EXPECT_EQ(audio().play(blip, on(0)), 5);
    EXPECT_EQ(drops.seen.size(), 3u);
}

TEST_F(ServicesAudio, StoppedPlaysCompleteAsNotCompleted) {
    eng::SoundRef s = audio().loadSound("long.wav");
    std::vector<AudioCompletion> done;
    auto options = [&](int channel) {
        PlayOptions o = on(channel, -1);
        o.onComplete = [&](const AudioCompletion& c) { done.push_back(c); };
        return o;
    };
    int a = audio().play(s, options(0));
    int b = audio().play(s, options(0));
    int c = audio().play(s, options(7));
    audio().stop(a);
    EXPECT_FALSE(audio().isPlaying(a));
    EXPECT_TRUE(audio().isPlaying(b));
    // A new play on a busy numbered channel ends the old one there.
    EXPECT_EQ(audio().play(s, options(7)), 7);
    host->step();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].channel, a);
    EXPECT_EQ(done[1].channel, c);
    audio().stopAll();
    host->step();
    ASSERT_EQ(done.size(), 4u);
    for (const auto& d : done) EXPECT_FALSE(d.completed) << d.channel;
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(ServicesAudio, ACallbackNeverReachesADroppedScope) {
    eng::SoundRef s = audio().loadSound("blip.wav");
    bool called = false;
    eng::ScopeId scene = host->newScope();
    host->inScope(scene, [&] {
        PlayOptions o;
        o.onComplete = [&](const AudioCompletion&) { called = true; };
        audio().play(s, o);
    });
    host->dropScope(scene);
    EXPECT_TRUE(host.waitFor([&] { return !audio().isPlaying(1); }));
    host->advance(200);
    EXPECT_FALSE(called);

    // Stopped in the teardown, then the scope goes before the next tick.
    scene = host->newScope();
    host->inScope(scene, [&] {
        PlayOptions o;
        o.onComplete = [&](const AudioCompletion&) { called = true; };
        audio().play(s, o);
        audio().stopAll();
    });
    host->dropScope(scene);
    host->advance(100);
    EXPECT_FALSE(called);
}

TEST_F(ServicesAudio, VolumesAndFadesReachTheMixer) {
    eng::SoundRef music = audio().loadStream("ocean.wav");
    ASSERT_TRUE(music);
    audio().setVolume(11, 0);
    ASSERT_EQ(audio().play(music, on(11, -1)), 11);
    EXPECT_EQ(AudioHost::mixerVolume(11), 0);
    audio().fade(11, 0.3f, 1000);
    host->advance(500);
    EXPECT_NEAR(audio().volume(11), 0.15f, 0.01f);
    host->advance(600);
    EXPECT_FLOAT_EQ(audio().volume(11), 0.3f);
    EXPECT_EQ(AudioHost::mixerVolume(11), std::lround(0.3 * MIX_MAX_VOLUME));

    // The master volume scales every channel.
    audio().setVolume(0, 0.5f);
    EXPECT_FLOAT_EQ(audio().masterVolume(), 0.5f);
    EXPECT_EQ(AudioHost::mixerVolume(11), std::lround(0.15 * MIX_MAX_VOLUME));
    EXPECT_EQ(AudioHost::mixerVolume(3), MIX_MAX_VOLUME / 2);
    audio().setMasterVolume(1);

    // A set volume ends a running fade; a fade of no time is a set.
    audio().fade(11, 1, 1000);
    host->advance(300);
    audio().setVolume(11, 0.2f);
    host->advance(1000);
    EXPECT_FLOAT_EQ(audio().volume(11), 0.2f);
    audio().fade(4, 0.6f, 0);
    EXPECT_FLOAT_EQ(audio().volume(4), 0.6f);
    EXPECT_EQ(AudioHost::mixerVolume(4), std::lround(0.6 * MIX_MAX_VOLUME));
    audio().setVolume(4, 7);  // out of range: held to 0..1
    EXPECT_FLOAT_EQ(audio().volume(4), 1);
}

TEST_F(ServicesAudio, FadeOutStopsTheChannelAndGivesItsVolumeBack) {
    eng::SoundRef music = audio().loadStream("ocean.wav");
    std::vector<AudioCompletion> done;
    PlayOptions o = on(11, -1);
    o.onComplete = [&](const AudioCompletion& c) { done.push_back(c); };
    audio().play(music, o);
    audio().setVolume(11, 0.3f);
    audio().fadeOut(11, 1000);
    host->advance(500);
    EXPECT_TRUE(audio().isPlaying(11));
    EXPECT_NEAR(audio().volume(11), 0.15f, 0.01f);
    host->advance(600);
    EXPECT_FALSE(audio().isPlaying(11));
    EXPECT_FALSE(Mix_Playing(10));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].completed);
    EXPECT_FLOAT_EQ(audio().volume(11), 0.3f);
    // A fade-out on a silent channel changes nothing.
    audio().fadeOut(11, 1000);
    host->advance(1100);
    EXPECT_FLOAT_EQ(audio().volume(11), 0.3f);
    // Stopping during a fade-out gives the volume back at once.
    audio().play(music, on(11, -1));
    audio().fadeOut(11, 1000);
    host->advance(500);
    audio().stopAll();
    EXPECT_FLOAT_EQ(audio().volume(11), 0.3f);
}

TEST_F(ServicesAudio, DisposeStopsWhatPlaysAndIsHarmlessTwice) {
    eng::SoundRef s = audio().loadSound("long.wav");
    eng::SoundRef copy = s;
    eng::SoundRef other = audio().loadSound("long.wav");
    std::vector<AudioCompletion> done;
    PlayOptions o = on(0, -1);
    o.onComplete = [&](const AudioCompletion& c) { done.push_back(c); };
    int a = audio().play(s, o);
    int b = audio().play(s, o);
    int c = audio().play(other, on(0, -1));
    audio().dispose(s);
    EXPECT_EQ(s, nullptr);
    EXPECT_FALSE(audio().isPlaying(a));
    EXPECT_FALSE(audio().isPlaying(b));
    EXPECT_TRUE(audio().isPlaying(c)) << "another load of the same file plays on";
    host->step();
    EXPECT_EQ(done.size(), 2u);
    audio().dispose(s);     // nothing
    audio().dispose(copy);  // the same sound again
    eng::SoundRef none;
    audio().dispose(none);
    EXPECT_EQ(audio().play(copy, on(0)), 0);
    // The sound can be dropped while nothing plays it; the other one still plays.
    copy.reset();
    EXPECT_TRUE(Mix_Playing(c - 1));
}

TEST_F(ServicesAudio, MissingFilesGiveNoSoundAndTheLogTellsEveryCall) {
    EXPECT_EQ(audio().loadSound("nowhere.wav"), nullptr);
    EXPECT_EQ(audio().play(nullptr, on(3)), 0);
    eng::SoundRef s = audio().loadSound("blip.wav");
    eng::testaudio::clear(audio());
    audio().play(s, on(3, 2));
    audio().setVolume(11, 0.25f);
    audio().fade(11, 0.5f, 800);
    audio().fadeOut(3, 400);
    audio().stop(3);
    audio().stopAll();
    audio().dispose(s);
    const auto& calls = eng::testaudio::calls(audio());
    std::vector<std::string> what;
    for (const auto& c : calls) what.push_back(c.what);
    EXPECT_EQ(what, (std::vector<std::string>{"play", "volume", "fade", "fadeout", "stop", "stopall", "dispose"}));
    EXPECT_EQ(calls[0].file, "blip.wav");
    EXPECT_EQ(calls[0].channel, 3);
    EXPECT_EQ(calls[0].loops, 2);
    EXPECT_FLOAT_EQ(calls[1].value, 0.25f);
    EXPECT_EQ(calls[2].channel, 11);
    EXPECT_DOUBLE_EQ(calls[2].timeMs, 800);
    EXPECT_EQ(calls[3].file, "blip.wav");
    EXPECT_EQ(calls[6].file, "blip.wav");
}

TEST(ServicesAudioSilent, WithoutADeviceEverythingWorksSilently) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        AudioHost host;
        if (saved.empty()) ::unsetenv("SDL_AUDIODRIVER");
        else ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        eng::Audio& audio = host.audio();
        eng::SoundRef s = audio.loadSound("blip.wav");
        ASSERT_TRUE(s) << "a sound that exists loads, silently";
        EXPECT_EQ(audio.loadSound("nowhere.wav"), nullptr);
        std::vector<AudioCompletion> done;
        PlayOptions o;
        o.onComplete = [&](const AudioCompletion& c) { done.push_back(c); };
        int a = audio.play(s, o);
        EXPECT_EQ(a, 1);
        o.loops = -1;
        int endless = audio.play(s, o);
        EXPECT_NE(endless, 0);
        host->step();
        host->step();
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].channel, a);
        EXPECT_TRUE(done[0].completed);
        EXPECT_TRUE(audio.isPlaying(endless));
        audio.fade(endless, 0.5f, 100);
        host->advance(200);
        EXPECT_FLOAT_EQ(audio.volume(endless), 0.5f);
        audio.dispose(s);
        host->step();
        ASSERT_EQ(done.size(), 2u);
        EXPECT_FALSE(done[1].completed);
        EXPECT_EQ(eng::testaudio::calls(audio).front().what, "load");
    }
}

class ServicesAudioMusic : public ServicesAudio {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kGameMusic)) GTEST_SKIP() << "no generated assets at " << TEST_ASSET_DIR;
    }
};

TEST_F(ServicesAudioMusic, PlaysFromThePlayOnAndSoundsOnceDecoded) {
    eng::SoundRef music = audio().loadStream("ocean.mp3");
    ASSERT_TRUE(music);
    audio().setVolume(11, 0);
    EXPECT_EQ(audio().play(music, on(11, -1)), 11);
    EXPECT_TRUE(audio().isPlaying(11)) << "playing from the call on, decoded or not";
    EXPECT_EQ(AudioHost::mixerVolume(11), 0);
    ASSERT_TRUE(host.waitFor([] { return Mix_Playing(10) != 0; })) << "the decoded music never started";
    EXPECT_EQ(AudioHost::mixerVolume(11), 0) << "silent from its first sample";
    audio().fade(11, 0.3f, 0);
    EXPECT_EQ(AudioHost::mixerVolume(11), std::lround(0.3 * MIX_MAX_VOLUME));
    audio().stopAll();
    EXPECT_FALSE(audio().isPlaying(11));
    EXPECT_FALSE(Mix_Playing(10));
}

TEST_F(ServicesAudioMusic, StoppedOrDisposedBeforeItsDecodeEnds) {
    // Stopped at once: the play completes as stopped and never sounds.
    eng::SoundRef music = audio().loadStream("ocean.mp3");
    std::vector<AudioCompletion> done;
    PlayOptions o = on(11, -1);
    o.onComplete = [&](const AudioCompletion& c) { done.push_back(c); };
    audio().play(music, o);
    audio().stop(11);
    EXPECT_FALSE(audio().isPlaying(11));
    EXPECT_FALSE(eng::testaudio::decoded(audio(), music).samples.empty());  // waits for the decode
    host->step();
    host->step();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].completed);
    EXPECT_FALSE(Mix_Playing(10));

    // Disposed while it decodes: the decode is dropped, the channel freed.
    eng::SoundRef again = audio().loadStream("ocean.mp3");
    audio().play(again, on(11, -1));
    audio().dispose(again);
    EXPECT_FALSE(audio().isPlaying(11));
    host->advance(100);
    EXPECT_FALSE(Mix_Playing(10));

    // Dropped unplayed while it decodes: nothing is left running.
    audio().loadStream("ocean.mp3");
    host->advance(100);
}

TEST_F(ServicesAudio, AFileThatIsNoMp3DoesNotLoad) {
    EXPECT_EQ(audio().loadStream("noise.mp3"), nullptr);
    EXPECT_EQ(audio().loadSound("noise.mp3"), nullptr);
}
