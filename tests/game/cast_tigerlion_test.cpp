// The tiger and lion rigs: the body as anchor, the head by its anchor and a
// signed offset with its picture on the body, the head sway on a running sum,
// the tail idles, and drift and bob that keep the head on its body.
#include "cast_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace kinds = cast::kinds;
using casttest::Built;
using casttest::shownx;

// The two animals alone, placed as a case wants, the lion's head rig and sway
// from the scene.
struct Animals {
    cast::placement tiger{kinds::tiger, 395, 177, 0.42f, true};
    cast::placement lion{kinds::lion, 162, 146, 0.3f, true};
    float lionheadanchorx = 0.4f, lionheadoffsetx = -13;
    double swayrange = 6, swaystep = 0.4;
    bool showtiger = true, showlion = true;

    cast::livescene scene() const {
        cast::livescene d;
        d.waveset = 0;
        d.show(kinds::tiger, showtiger);
        d.show(kinds::lion, showlion);
        if (showtiger) d.placements.push_back(tiger);
        if (showlion) d.placements.push_back(lion);
        d.lionheadanchorx = lionheadanchorx;
        d.lionheadoffsetx = lionheadoffsetx;
        d.swayrange = swayrange;
        d.swaystep = swaystep;
        if (showtiger) d.layerorder.push_back(cast::layer(kinds::tiger));
        if (showlion) d.layerorder.push_back(cast::layer(kinds::lion));
        return d;
    }
};

struct HeadCase {
    const char* what;
    Animals animals;
    cast::kindname kind;
    float headx, heady;
    float pictureoff;  // how far the head's picture may stand from where the sheet drew it
};

void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.what; }

class CastHead : public ::testing::TestWithParam<HeadCase> {};

// The head stands at the body plus its offset times the body's signed x scale
// and turns about that point; its picture lies where the sheet drew it on the
// body (the sheet's source box on the body's), so the head sits on its neck.
TEST_P(CastHead, StandsByItsAnchorAndSignedOffsetWithItsPictureOnTheBody) {
    const HeadCase& c = GetParam();
    Built b(c.animals.scene());
    eng::Image* body = b.part(c.kind, "body");
    eng::Image* head = b.part(c.kind, "head");
    eng::Image* tail = b.part(c.kind, "tail");
    ASSERT_TRUE(body && head && tail);
    EXPECT_NEAR(head->x, c.headx, 1e-3);
    EXPECT_FLOAT_EQ(head->y, c.heady);
    EXPECT_FLOAT_EQ(head->rotation, 0) << "level at build";
    for (eng::Image* part : {head, tail}) {
        EXPECT_FLOAT_EQ(part->xScale, body->xScale) << part->name;
        EXPECT_FLOAT_EQ(part->yScale, body->yScale) << part->name;
        EXPECT_FALSE(part->isVisible) << part->name;
    }
    EXPECT_FLOAT_EQ(tail->x, body->x);
    EXPECT_FLOAT_EQ(tail->y, body->y);
    EXPECT_NEAR(shownx(*body), body->x, 1e-4);
    EXPECT_NEAR(shownx(*head), body->x, c.pictureoff) << "the head's picture is off its body";
}

Animals unmirroredtiger() {
    Animals a;
    a.tiger.mirrored = false;
    return a;
}
Animals scene3lion() {
    Animals a;
    a.showtiger = false;
    a.lion = {kinds::lion, 299, 194, 1};
    a.lionheadanchorx = 0.6f;
    a.lionheadoffsetx = 13;
    return a;
}
Animals lionanchorheld() {
    // An anchor beyond the frame's edge acts as the edge: 1.6 shows as 1,
    // whose shift of half the 139-unit frame the offset of -69.5 takes back.
    Animals a = scene3lion();
    a.lionheadanchorx = 1.6f;
    a.lionheadoffsetx = 69.5f;
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Rigs, CastHead,
    ::testing::Values(
        // Mirrored, the head's offset of -53 stands 22.26 units right of the body.
        HeadCase{"MirroredTiger", Animals{}, kinds::tiger, 417.26f, 177, 1e-3f},
        HeadCase{"UnmirroredTiger", unmirroredtiger(), kinds::tiger, 372.74f, 177, 1e-3f},
        // The lion's ±13 nearly take back the anchor's shift of 0.1 of its
        // 139-unit head frame: 0.9 units of the sheet, times the scale.
        HeadCase{"MirroredLionAnchor04", Animals{}, kinds::lion, 165.9f, 146, 0.9f * 0.3f + 1e-3f},
        HeadCase{"LionAnchor06", scene3lion(), kinds::lion, 312, 194, 0.9f + 1e-3f},
        HeadCase{"LionAnchorHeldToTheFrame", lionanchorheld(), kinds::lion, 368.5f, 194, 1e-3f}));

// ---- the sway ----

struct SwayRow {
    int frame;
    double rotation;
    bool rising;  // the direction flag at the end of the frame
};

struct SwayCase {
    const char* what;
    cast::kindname kind;
    double range, step;  // the lion's from the scene; the tiger's are its rig's
    std::vector<SwayRow> rows;
    std::vector<int> turns;  // frames in which the direction flag changes, up to frame 240
    double low, high;        // the extremes the head reaches
};

void PrintTo(const SwayCase& c, std::ostream* os) { *os << c.what; }

class CastSway : public ::testing::TestWithParam<SwayCase> {};

// Each frame adds the step to the running rotation; the four tests turn it
// back past either bound, so the turning frames come from the running sum.
TEST_P(CastSway, HeadTurnsOnItsRunningSum) {
    const SwayCase& c = GetParam();
    Animals a;
    a.swayrange = c.range;
    a.swaystep = c.step;
    Built b(a.scene());
    const cast::builtkind& k = *b.decor.find(c.kind);
    eng::Image* head = b.part(c.kind, "head");
    std::vector<int> turns;
    double low = 0, high = 0;
    size_t row = 0;
    for (int frame = 1; frame <= 240; ++frame) {
        const bool before = k.swaydirection;
        b.decor.swayheads();
        if (k.swaydirection != before) turns.push_back(frame);
        low = std::min(low, k.swayrotation);
        high = std::max(high, k.swayrotation);
        EXPECT_FLOAT_EQ(head->rotation, static_cast<float>(k.swayrotation));
        if (row < c.rows.size() && c.rows[row].frame == frame) {
            EXPECT_NEAR(k.swayrotation, c.rows[row].rotation, 1e-9) << "frame " << frame;
            EXPECT_EQ(k.swaydirection, c.rows[row].rising) << "frame " << frame;
            ++row;
        }
    }
    EXPECT_EQ(row, c.rows.size());
    EXPECT_EQ(turns, c.turns);
    EXPECT_NEAR(low, c.low, 1e-9);
    EXPECT_NEAR(high, c.high, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Rigs, CastSway,
    ::testing::Values(
        // -10 held for two frame ends (20 and 21), +10.5 shown once (62), level
        // again in frame 83: a swing of 83 frames.
        SwayCase{"Tiger",
                 kinds::tiger,
                 6,
                 0.4,
                 {{1, -0.5, false},
                  {2, -1, false},
                  {20, -10, false},
                  {21, -10, true},
                  {61, 10, true},
                  {62, 10.5, false},
                  {63, 10, false},
                  {83, 0, false},
                  {84, -0.5, false},
                  {166, 0, false}},
                 {21, 62, 104, 145, 187, 228},
                 -10,
                 10.5},
        // After 15 falling steps of 0.4 the sum lies just below -6: the head
        // turns in frame 15 and ends it at about -5.6; a swing of 59 frames.
        SwayCase{"LionOfScene2",
                 kinds::lion,
                 6,
                 0.4,
                 {{14, -5.6, false}, {15, -5.6, true}, {16, -5.2, true}, {44, 6, false}, {74, -5.6, true}},
                 {15, 44, 74, 103, 133, 162, 192, 221},
                 -5.6,
                 6},
        SwayCase{"LionOfScene3",
                 kinds::lion,
                 4,
                 0.2,
                 {{19, -3.8, false}, {20, -3.8, true}, {59, 4, false}, {99, -3.8, true}},
                 {20, 59, 99, 138, 178, 217},
                 -3.8,
                 4}));

// ---- idles, drift and bob ----

// Draws answered in order from a list, recorded by range.
struct Draws {
    std::deque<int> answers;
    std::vector<std::pair<int, int>> asked;
    int operator()(int lo, int hi) {
        asked.emplace_back(lo, hi);
        if (answers.empty()) return lo;
        const int v = answers.front();
        answers.pop_front();
        return v;
    }
};

TEST(CastTigerLion, TailsIdleByTheirRollsAndWagThreeTimes) {
    Built b(Animals{}.scene());
    eng::Sprite* liontail = b.decor.find(kinds::lion)->find("tail")->sprite;
    eng::Sprite* tigertail = b.decor.find(kinds::tiger)->find("tail")->sprite;
    EXPECT_EQ(liontail->sequence().frames, (std::vector<int>{3, 6, 4, 6, 3, 5}));
    EXPECT_EQ(tigertail->sequence().frames, (std::vector<int>{2, 3, 4, 5, 4, 3}));
    Draws draws;
    auto draw = [&](int lo, int hi) { return draws(lo, hi); };

    // The lion rolls before the tiger; a hit draws a pick of 1 or 2 at once.
    // A pick of 1 plays nothing, 2 the tail.
    draws.answers = {12, 1, 8, 1};
    b.decor.idleframe(draw);
    EXPECT_EQ(draws.asked, (std::vector<std::pair<int, int>>{{1, 40}, {1, 2}, {1, 50}, {1, 2}}));
    EXPECT_FALSE(liontail->isPlaying());
    EXPECT_FALSE(tigertail->isPlaying());
    draws.answers = {12, 2, 7};
    b.decor.idleframe(draw);
    EXPECT_TRUE(liontail->isPlaying());
    EXPECT_FALSE(tigertail->isPlaying()) << "7 is no hit for the tiger";
    EXPECT_EQ(b.decor.find(kinds::tiger)->idleroll, 7);
    EXPECT_EQ(b.decor.find(kinds::lion)->idlepick, 2);
    // Three passes of 1200 ms.
    b.engine().advance(3500);
    EXPECT_TRUE(liontail->isPlaying());
    b.engine().advance(200);
    EXPECT_FALSE(liontail->isPlaying());

    // An animal that is not shown draws nothing.
    Animals lionless;
    lionless.showlion = false;
    Built t(lionless.scene());
    draws.asked.clear();
    draws.answers = {8, 2};
    t.decor.idleframe(draw);
    EXPECT_EQ(draws.asked, (std::vector<std::pair<int, int>>{{1, 50}, {1, 2}}));
    EXPECT_TRUE(t.decor.find(kinds::tiger)->find("tail")->sprite->isPlaying());
}

TEST(CastTigerLion, DriftAndBobKeepEachHeadOnItsBody) {
    cast::livescene d = Animals{}.scene();
    d.bobset = {kinds::tiger, kinds::lion};
    d.driftset = {kinds::lion, kinds::tiger};
    Built b(d);
    struct Start {
        eng::Image* part;
        float x, y;
    };
    std::vector<Start> parts;
    for (const cast::kindname& kind : {kinds::tiger, kinds::lion})
        for (const char* name : {"body", "head", "tail"}) {
            eng::Image* p = b.part(kind, name);
            parts.push_back({p, p->x, p->y});
        }
    for (int i = 0; i < 10; ++i) b.decor.drift(0.1f);
    // No waves here to carry the chain: each half is started by hand.
    b.decor.bobdown();
    b.engine().advance(2200);
    for (const Start& s : parts) {
        EXPECT_NEAR(s.part->x, s.x + 1, 1e-3) << s.part->name;
        EXPECT_NEAR(s.part->y, s.y + 5, 0.01) << s.part->name << " sinks 5 with the ship";
    }
    b.decor.bobup();
    b.engine().advance(2200);
    for (const Start& s : parts) EXPECT_NEAR(s.part->y, s.y, 0.01) << s.part->name;
}

TEST(CastTigerLion, FirstLayeringPutsEachAnimalInItsStartOrder) {
    cast::livescene d = Animals{}.scene();
    d.show(kinds::bear);
    d.placements.push_back({kinds::bear, 226, 208, 0.29f});
    Built b(d);
    b.decor.firstlayering(b.group);
    std::vector<std::string> names;
    for (size_t i = 0; i < b.group->numChildren(); ++i) names.push_back(b.group->child(i)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"tiger.tail", "tiger.body", "tiger.head", "bear.arm", "bear.body",
                                               "bear.eyes", "lion.body", "lion.head", "lion.tail"}));
    // Only the shown animals' sheets are loaded.
    bool tiger = false, lion = false;
    for (const eng::AssetLoad& load : b.engine().assetLog()) {
        tiger |= load.requested.find("tiger") != std::string::npos;
        lion |= load.requested.find("lion") != std::string::npos;
        EXPECT_EQ(load.requested.find("giraffe"), std::string::npos) << load.requested;
    }
    EXPECT_TRUE(tiger && lion);
}

}  // namespace
