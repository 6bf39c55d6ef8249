// What a child hears of scene 1 at 24 pieces, as the session log tells it on
// the game's clock: a chime for every snap and the applause, each ending as
// completed after its length; the phrase button's phrases one at a time; and
// the sounds that leaving cuts off, stopped in the teardown's order.
#include "puzzleplay_support.hpp"

#include <eng/audio.hpp>
#include <eng/events.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace puzzletest;

// Every event the engine tells while it lives, with its time.
class SessionLog : public eng::EventObserver {
public:
    struct Entry {
        eng::EngineEvent event;
        double atMs;
        std::string line() const { return eng::describe(event); }
    };
    explicit SessionLog(eng::Engine& engine) : engine_(engine) { engine_.addObserver(this); }
    ~SessionLog() override { engine_.removeObserver(this); }
    void onEvent(const eng::EngineEvent& event, double atMs) override { entries.push_back({event, atMs}); }

    // The plays started, of one file or (empty) of any.
    std::vector<const Entry*> starts(const std::string& file = "") const {
        std::vector<const Entry*> out;
        for (const Entry& e : entries)
            if (e.event.kind == eng::EventKind::SoundStarted && (file.empty() || e.event.subject == file))
                out.push_back(&e);
        return out;
    }
    // The end of the play that `start` began: the next end on its channel.
    const Entry* endof(const Entry* start) const {
        for (const Entry* e = start + 1; e != entries.data() + entries.size(); ++e)
            if (e->event.kind == eng::EventKind::SoundEnded && e->event.channel == start->event.channel) return e;
        return nullptr;
    }
    std::vector<Entry> entries;

private:
    eng::Engine& engine_;
};

// How long a sound of the game lasts on the engine's clock: its decoded length
// up to the next whole tick.
double heardms(eng::Engine& engine, const std::string& file) {
    eng::SoundRef s = engine.audio().loadSound(file);
    const eng::testaudio::DecodedSound pcm = eng::testaudio::decoded(engine.audio(), s);
    engine.audio().dispose(s);
    EXPECT_GT(pcm.frames(), 0u) << file;
    const double ms = 1000.0 * static_cast<double>(pcm.frames()) / pcm.rate;
    return std::ceil(ms / engine.frameMs() - 1e-9) * engine.frameMs();
}

SceneSetup twentyfour() {
    SceneSetup setup;
    setup.pieces = 24;
    return setup;
}

void tapphrase(PuzzleGame& g) {
    g.began(443, 30);
    g.ended(443, 30);
}

TEST(PuzzleSounds, TwentyFourSnapsSoundTwentyFourChimesAndOneApplause) {
    PuzzleGame g(twentyfour());
    const double chimems = heardms(g.engine(), "chime.wav");
    const double applausems = heardms(g.engine(), "applause.wav");
    SessionLog log(g.engine());
    solve(g);
    ASSERT_TRUE(g.state().celebrating);
    g.engine().advance(applausems + 100);

    const std::vector<const SessionLog::Entry*> chimes = log.starts("chime.wav");
    EXPECT_EQ(chimes.size(), 24u);
    for (const SessionLog::Entry* start : chimes) {
        const SessionLog::Entry* end = log.endof(start);
        ASSERT_NE(end, nullptr) << "a chime started at " << start->atMs << " never ended";
        EXPECT_EQ(end->line(), "sound-end channel=" + std::to_string(start->event.channel) + " file=\"chime.wav\" completed");
        EXPECT_NEAR(end->atMs - start->atMs, chimems, 1e-6) << "the chime started at " << start->atMs;
    }
    const std::vector<const SessionLog::Entry*> applause = log.starts("applause.wav");
    ASSERT_EQ(applause.size(), 1u);
    const SessionLog::Entry* end = log.endof(applause[0]);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->event.ok) << end->line();
    EXPECT_NEAR(end->atMs - applause[0]->atMs, applausems, 1e-6);
    for (const SessionLog::Entry& e : log.entries) EXPECT_NE(e.event.kind, eng::EventKind::SoundDropped) << e.line();
}

TEST(PuzzleSounds, PhraseTapsSixSecondsApartPlayThreePhrasesAndATapDuringOneNone) {
    PuzzleGame g(twentyfour());
    solve(g);
    g.engine().advance(700);  // the phrase button has faded in
    SessionLog log(g.engine());
    const std::vector<std::string> phrases = {"arr.wav", "ayematie.wav", "allhands.wav", "thereshe.wav"};
    tapphrase(g);
    g.engine().advance(500);
    ASSERT_FALSE(g.state().phraseready);
    tapphrase(g);  // during the phrase: the button only dims
    g.engine().advance(5500);
    tapphrase(g);
    g.engine().advance(6000);
    tapphrase(g);
    g.engine().advance(6000);

    const std::vector<const SessionLog::Entry*> starts = log.starts();
    ASSERT_EQ(starts.size(), 3u) << "one phrase for each tap 6 s apart, none for the tap during one";
    for (size_t i = 0; i < starts.size(); ++i) {
        const SessionLog::Entry* start = starts[i];
        EXPECT_NE(std::find(phrases.begin(), phrases.end(), start->event.subject), phrases.end()) << start->line();
        EXPECT_NEAR(start->atMs - starts[0]->atMs, 6000.0 * static_cast<double>(i), 1e-6);
        const SessionLog::Entry* end = log.endof(start);
        ASSERT_NE(end, nullptr) << start->line();
        EXPECT_TRUE(end->event.ok) << end->line();
        EXPECT_NEAR(end->atMs - start->atMs, heardms(g.engine(), start->event.subject), 1e-6) << start->line();
    }
    EXPECT_TRUE(g.state().phraseready);
}

TEST(PuzzleSounds, LeavingDuringTheApplauseStopsItInTheTeardownsOrder) {
    PuzzleGame g(twentyfour());
    // The music that start-up loads, which the completion plays on channel 11.
    g.scene().app().backgroundMusic = g.engine().audio().loadStream("ocean.mp3");
    solve(g);
    g.engine().advance(1000);
    ASSERT_TRUE(g.engine().audio().isPlaying(11));
    SessionLog log(g.engine());
    g.began(443, 295);
    g.ended(443, 295);
    const double leftat = g.engine().now();
    g.engine().advance(4000);

    // The teardown: channel 11 silenced, every sound stopped, the settings saved.
    std::vector<std::string> lines;
    for (const SessionLog::Entry& e : log.entries) lines.push_back(e.line());
    auto at = [&](const std::string& line) {
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    };
    const size_t silenced = at("volume channel=11 volume=0");
    const size_t saved = at("settings-save \"settings\" saved");
    ASSERT_LT(silenced, saved);
    ASSERT_LT(saved, lines.size());
    std::vector<std::string> stopped;
    for (size_t i = silenced + 1; i < saved; ++i) {
        const SessionLog::Entry& e = log.entries[i];
        ASSERT_EQ(e.event.kind, eng::EventKind::SoundEnded) << e.line();
        EXPECT_FALSE(e.event.ok) << e.line();
        EXPECT_NEAR(e.atMs, leftat, 1e-6);
        stopped.push_back(e.event.subject);
    }
    EXPECT_NE(std::find(stopped.begin(), stopped.end(), "applause.wav"), stopped.end());
    EXPECT_NE(std::find(stopped.begin(), stopped.end(), "ocean.mp3"), stopped.end());
    EXPECT_NE(std::find(stopped.begin(), stopped.end(), "chime.wav"), stopped.end()) << "the last snap's chime";
    const size_t asked = at("scene-request \"title\" ms=1000");
    EXPECT_GT(asked, saved);
    EXPECT_LT(asked, lines.size());
    for (size_t i = saved; i < asked; ++i)
        EXPECT_EQ(lines[i].rfind("sound-", 0), std::string::npos) << "nothing of the scene sounds after its teardown: " << lines[i];
}

}  // namespace
