// "ocean.mp3": waves washing under a soft marimba tune over a gentle chord pad.
// Every voice is rendered into a ring buffer of exactly the loop's length (the
// tails of late notes wrap round to the start) and the sea noise is cross-faded
// across the seam, so the loop joins itself without a step. The LAME tag in the
// first frame records the encoder's delay and padding, so a gapless decoder gives
// back exactly the loop.
#include "gen/audio.hpp"

#include "gen/canvas.hpp"
#include "gen/draw.hpp"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace gen {
namespace {

constexpr int kRate = kMusicRate;
constexpr size_t kBeat = 30000;  // samples: about 88 beats a minute
constexpr int kBars = 12;
constexpr size_t kLength = kMusicFrames;
static_assert(kLength == kBeat * 4 * kBars);

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Ring {
    std::vector<float> l = std::vector<float>(kLength, 0), r = std::vector<float>(kLength, 0);
    void add(size_t at, double v, double pan) {  // pan -1 left .. 1 right
        const size_t i = at % kLength;
        l[i] += static_cast<float>(v * std::sqrt((1 - pan) / 2));
        r[i] += static_cast<float>(v * std::sqrt((1 + pan) / 2));
    }
};

void pluck(Ring& ring, size_t start, int midi, double amp, double pan) {
    const double f = noteHz(midi);
    const size_t len = static_cast<size_t>(1.6 * kRate);
    for (size_t i = 0; i < len; ++i) {
        const double t = i / static_cast<double>(kRate);
        const double v = (std::sin(2 * M_PI * f * t) + 0.22 * std::sin(2 * M_PI * 4 * f * t) * std::exp(-t * 9)) *
                         std::exp(-t * 3.2) * std::min(1.0, t / 0.003);
        ring.add(start + i, amp * v, pan);
    }
}

void pad(Ring& ring, size_t start, size_t length, int midi, double amp) {
    const double f = noteHz(midi);
    for (size_t i = 0; i < length; ++i) {
        const double t = i / static_cast<double>(kRate);
        const double a = std::sin(M_PI * static_cast<double>(i) / length);  // swells in and out over the bar
        const double v = std::sin(2 * M_PI * f * t) + 0.25 * std::sin(2 * M_PI * 2 * f * t + 0.5) +
                         0.1 * std::sin(2 * M_PI * 3.01 * f * t);
        ring.add(start + i, amp * a * a * v, (midi % 2) ? -0.3 : 0.3);
    }
}

void bass(Ring& ring, size_t start, int midi, double amp) {
    const double f = noteHz(midi);
    const size_t len = static_cast<size_t>(1.2 * kRate);
    for (size_t i = 0; i < len; ++i) {
        const double t = i / static_cast<double>(kRate);
        const double v = std::sin(2 * M_PI * f * t) * std::exp(-t * 2.4) * std::min(1.0, t / 0.01);
        ring.add(start + i, amp * v, 0);
    }
}

// Filtered noise with four slow swells per loop, seamless at the seam.
void sea(Ring& ring) {
    const size_t fade = kRate * 2;
    for (int channel = 0; channel < 2; ++channel) {
        Rng rng(channel == 0 ? 101 : 202);
        std::vector<float> noise(kLength + fade);
        double lp = 0, lp2 = 0;
        for (float& v : noise) {
            const double n = rng.range(-1, 1);
            lp += (n - lp) * 0.06;
            lp2 += (lp - lp2) * 0.12;
            v = static_cast<float>(lp2);
        }
        std::vector<float>& out = channel == 0 ? ring.l : ring.r;
        for (size_t i = 0; i < kLength; ++i) {
            double v = noise[i];
            if (i < fade) {
                const double w = static_cast<double>(i) / fade;
                v = noise[i] * std::sqrt(w) + noise[kLength + i] * std::sqrt(1 - w);
            }
            const double phase = 2 * M_PI * 4 * static_cast<double>(i) / kLength + (channel ? 0.6 : 0);
            const double swell = 0.35 + 0.65 * std::pow(0.5 + 0.5 * std::sin(phase), 2);
            out[i] += static_cast<float>(v * swell * 2.6);
        }
    }
}

std::vector<std::vector<float>> compose() {
    Ring ring;
    sea(ring);
    // C, A minor, F, G; twice; then F, G, C, C.
    const int roots[kBars] = {48, 45, 41, 43, 48, 45, 41, 43, 41, 43, 48, 48};
    const int thirds[kBars] = {4, 3, 4, 4, 4, 3, 4, 4, 4, 4, 4, 4};
    // The tune, in eighth notes (0 = rest), over the pentatonic scale.
    const int tune[kBars][8] = {
        {72, 0, 76, 79, 0, 76, 74, 0}, {72, 0, 69, 0, 72, 74, 76, 0}, {77, 0, 76, 74, 0, 72, 69, 0},
        {74, 0, 0, 71, 74, 0, 79, 0},  {72, 0, 76, 79, 0, 81, 79, 0}, {76, 0, 72, 0, 69, 72, 74, 0},
        {77, 76, 74, 0, 72, 0, 69, 0}, {71, 0, 74, 0, 79, 0, 0, 0},   {77, 0, 81, 0, 79, 77, 76, 0},
        {74, 0, 79, 0, 77, 76, 74, 0}, {72, 0, 76, 0, 74, 0, 72, 0},  {67, 0, 72, 0, 0, 0, 0, 0}};
    for (int bar = 0; bar < kBars; ++bar) {
        const size_t b0 = static_cast<size_t>(bar) * kBeat * 4;
        const int root = roots[bar];
        for (int tone : {0, thirds[bar], 7}) pad(ring, b0, kBeat * 4, root + 12 + tone, 0.022);
        bass(ring, b0, root - 12, 0.13);
        bass(ring, b0 + 2 * kBeat, root - 5, 0.09);
        for (int e = 0; e < 8; ++e)
            if (tune[bar][e]) pluck(ring, b0 + e * kBeat / 2, tune[bar][e], 0.12, e % 2 ? 0.25 : -0.15);
        // A soft arpeggio between the tune's notes.
        for (int e = 0; e < 4; ++e) pluck(ring, b0 + e * kBeat + kBeat / 4, root + 24 + (e % 2 ? 7 : thirds[bar]), 0.035, 0.5);
    }
    float peak = 0;
    for (size_t i = 0; i < kLength; ++i) peak = std::max({peak, std::abs(ring.l[i]), std::abs(ring.r[i])});
    for (size_t i = 0; i < kLength; ++i) {
        ring.l[i] *= 0.8f / peak;
        ring.r[i] *= 0.8f / peak;
    }
    return {ring.l, ring.r};
}

}  // namespace

void writeMusic(const std::string& assetDir) {
    const std::vector<std::vector<float>> pcm = compose();
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 2);
    lame_set_mode(gf, JOINT_STEREO);
    lame_set_brate(gf, 112);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 1);  // the tag carries the encoder delay and padding for gapless players
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        throw std::runtime_error("LAME refused its settings");
    }
    std::vector<unsigned char> mp3;
    std::vector<unsigned char> buf(static_cast<size_t>(1.25 * 8192 + 7200));
    const size_t chunk = 8192;
    for (size_t at = 0; at < kLength; at += chunk) {
        const int n = static_cast<int>(std::min(chunk, kLength - at));
        const int got = lame_encode_buffer_ieee_float(gf, pcm[0].data() + at, pcm[1].data() + at, n, buf.data(),
                                                      static_cast<int>(buf.size()));
        if (got < 0) {
            lame_close(gf);
            throw std::runtime_error("LAME failed to encode");
        }
        mp3.insert(mp3.end(), buf.begin(), buf.begin() + got);
    }
    const int tail = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    if (tail > 0) mp3.insert(mp3.end(), buf.begin(), buf.begin() + tail);
    // The first frame was kept free for the tag.
    std::vector<unsigned char> tag(2880);
    const size_t tagSize = lame_get_lametag_frame(gf, tag.data(), tag.size());
    lame_close(gf);
    if (tagSize > 0 && tagSize <= mp3.size()) std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), mp3.begin());
    const std::string path = assetDir + "/ocean.mp3";
    makeParentDirs(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    const bool ok = std::fwrite(mp3.data(), 1, mp3.size(), f) == mp3.size();
    std::fclose(f);
    if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace gen
