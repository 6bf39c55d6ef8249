/*
 * Synthesises short sound effects and spoken phrases and writes them as 16-bit mono WAV files.
 * writeSound looks a name up first among the effects, which are computed sample by sample, then
 * among the phrases, which espeak-ng speaks or a small tune replaces. Generators add voices into a
 * silent float buffer without minding the level, then call normalise and after it edges. Only
 * writeWav turns the floats into integers.
 */
#include "gen/audio.hpp"

#include "gen/canvas.hpp"
#include "gen/draw.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

// POSIX leaves this declaration to the program; speak passes it on so the child inherits the
// environment.
extern char** environ;

namespace gen {
namespace {

constexpr int kRate = 44100;
using Samples = std::vector<float>;

Samples silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0f); }

// Scales so that the loudest sample lands exactly on peak, raising quiet sounds as well as
// lowering loud ones. An all-zero buffer is left alone, since dividing by its maximum would give
// NaN.
void normalise(Samples& s, double peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : s) v = static_cast<float>(v * peak / m);
}

// Short fades so no sound starts or stops with a click.
void edges(Samples& s, double fadeIn = 0.003, double fadeOut = 0.01) {
    // At the default lengths this is 132 samples in and 441 out. The first and last samples become
    // exactly 0, and the size checks below keep a sound shorter than its fades within bounds.
    const size_t in = static_cast<size_t>(fadeIn * kRate), out = static_cast<size_t>(fadeOut * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

// Samples go out in the host's byte order, which must be little-endian to match the RIFF format.
void writeWav(const std::string& path, const Samples& s, int rate = kRate) {
    makeParentDirs(path);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
    // data.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float v : s) {
        // Clamping first keeps the result within -32767..32767, so the narrowing to 16 bits cannot
        // wrap.
        const int q = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    if (!f) throw std::runtime_error("cannot write " + path);
}

// 16-bit mono PCM out of a WAV file (espeak-ng's output).
Samples readWav(const std::string& path, int& rate) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty and so throws here too.
    if (data.size() < 44 || std::string(data.data(), 4) != "RIFF") throw std::runtime_error("bad WAV " + path);
    auto u32 = [&](size_t at) {
        std::uint32_t v;
        std::memcpy(&v, data.data() + at, 4);
        return v;
    };
    size_t at = 12;
    Samples out;
    // Holds only if no fmt chunk comes before the data, because the loop stops at the data chunk.
    rate = kRate;
    while (at + 8 <= data.size()) {
        const std::string id(data.data() + at, 4);
        const std::uint32_t len = u32(at + 4);
        // The rate sits 12 bytes in: 8 of chunk header, then 2 each for format and channel count.
        if (id == "fmt ") rate = static_cast<int>(u32(at + 12));
        if (id == "data") {
            // A length running past the end of the file is cut to what is there; the loop then
            // ignores an odd last byte.
            const size_t end = std::min(data.size(), at + 8 + len);
            for (size_t i = at + 8; i + 1 < end; i += 2) {
                std::int16_t v;
                std::memcpy(&v, data.data() + i, 2);
                out.push_back(v / 32768.0f);
            }
            break;
        }
        // RIFF chunks are padded to an even size, so a length of 5 advances by 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    return out;
}

// Rises in a straight line to 1 at attack, then decays exponentially from that moment. With attack
// 0.002 and decay 32, t = 0.033 gives exp(-0.992), about 0.37.
double env(double t, double attack, double decay) {
    return (t < attack ? t / attack : 1.0) * std::exp(-(t > attack ? t - attack : 0) * decay);
}

// A bell: a few inharmonic partials that die away at different speeds.
void bell(Samples& s, double start, double freq, double amp, double decay) {
    // Each row holds a frequency multiple, a loudness and a decay multiple. At decay 3.2 the top
    // partial fades at 4.5 * 3.2 = 14.4 per second, so the strike starts bright and mellows.
    const double partials[][3] = {{1, 1, 1}, {2.76, 0.45, 1.8}, {5.4, 0.22, 3}, {8.93, 0.1, 4.5}};
    for (size_t i = static_cast<size_t>(start * kRate); i < s.size(); ++i) {
        const double t = i / static_cast<double>(kRate) - start;
        double v = 0;
        for (const auto& p : partials) v += p[1] * std::sin(2 * M_PI * freq * p[0] * t) * std::exp(-t * decay * p[2]);
        // Adds to the buffer so that overlapping bells ring together; the 2 ms ramp softens the
        // strike.
        s[i] += static_cast<float>(amp * v * std::min(1.0, t / 0.002));
    }
}

Samples chime() {
    Samples s = silence(1.5);
    const double notes[] = {1318.5, 1661.2, 1975.5, 2637.0};
    for (int i = 0; i < 4; ++i) bell(s, i * 0.07, notes[i], 0.5, 3.2);
    normalise(s, 0.8);
    edges(s, 0.001, 0.2);
    return s;
}

Samples boing() {
    Samples s = silence(0.7);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = i / static_cast<double>(kRate);
        // An 11 Hz wobble, at first up to 45% either way, dies out while the pitch sinks from
        // about 260 Hz to 214 Hz at 0.7 s.
        const double f = 260 * (1 + 0.45 * std::sin(2 * M_PI * 11 * t) * std::exp(-3.5 * t)) * (1 - 0.25 * t);
        // Summing the phase step by step keeps the wave continuous while f changes; sin(2 * pi * f
        // * t) would bend the pitch wrongly.
        phase += 2 * M_PI * f / kRate;
        s[i] = static_cast<float>((std::sin(phase) + 0.3 * std::sin(2 * phase)) * env(t, 0.004, 4.2));
    }
    normalise(s, 0.75);
    edges(s);
    return s;
}

Samples whooshDown() {
    Samples s = silence(0.4);
    Rng rng(4);
    double phase = 0, lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = i / static_cast<double>(kRate);
        // Glides from 880 Hz down to 880 * 0.3 = 264 Hz at the end.
        const double f = 880 * std::pow(0.3, t / 0.4);
        phase += 2 * M_PI * f / kRate;
        // A one-pole low-pass: each step moves 8% of the way to the new noise value, which leaves
        // a soft rush of air.
        lp += (rng.range(-1, 1) - lp) * 0.08;
        s[i] = static_cast<float>((std::sin(phase) * 0.8 + lp * 1.5) * std::sin(M_PI * std::min(1.0, t / 0.4)));
    }
    normalise(s, 0.6);
    edges(s);
    return s;
}

Samples click() {
    Samples s = silence(0.09);
    Rng rng(8);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = i / static_cast<double>(kRate);
        // The noise dies much faster than the tones: after 10 ms it is down to 5% and they to 50%,
        // so it colours only the attack.
        s[i] = static_cast<float>((std::sin(2 * M_PI * 1250 * t) + 0.5 * std::sin(2 * M_PI * 2600 * t)) *
                                      std::exp(-t * 70) +
                                  rng.range(-0.3, 0.3) * std::exp(-t * 300));
    }
    normalise(s, 0.7);
    edges(s, 0.0005, 0.01);
    return s;
}

Samples pop() {
    Samples s = silence(0.14);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = i / static_cast<double>(kRate);
        // The pitch climbs from 380 to 1880 Hz in 35 ms and then holds.
        const double f = 380 + 1500 * std::min(1.0, t / 0.035);
        phase += 2 * M_PI * f / kRate;
        s[i] = static_cast<float>(std::sin(phase) * env(t, 0.002, 32));
    }
    normalise(s, 0.75);
    edges(s, 0.001, 0.01);
    return s;
}

Samples blink() {
    Samples s = silence(0.3);
    bell(s, 0, 2093.0, 0.6, 8);
    bell(s, 0.03, 3136.0, 0.3, 9);
    normalise(s, 0.55);
    edges(s, 0.001, 0.05);
    return s;
}

// Many hands clapping: short bursts of band-limited noise, swelling and fading.
Samples applause() {
    const double length = 3.6;
    Samples s = silence(length);
    Rng rng(12);
    const int claps = 1400;
    for (int c = 0; c < claps; ++c) {
        // The power above 1 crowds claps towards the start: a draw of 0.5 gives about 0.45 * 3.55
        // = 1.6 s. Taking 0.05 off the length leaves room for the last 12 ms burst.
        const double t0 = std::pow(rng.next(), 1.15) * (length - 0.05);
        // Claps grow louder over the first 0.35 s and softer over the last 1.4 s; one at 3.2 s is
        // scaled by 0.4 / 1.4, about 0.29.
        const double amp = rng.range(0.3, 1.0) * std::min(1.0, t0 / 0.35) * std::min(1.0, (length - t0) / 1.4);
        const double bright = rng.range(0.25, 0.6);
        double lp = 0, hp = 0;
        const size_t start = static_cast<size_t>(t0 * kRate);
        for (size_t i = 0; i < static_cast<size_t>(0.012 * kRate) && start + i < s.size(); ++i) {
            const double t = i / static_cast<double>(kRate);
            const double n = rng.range(-1, 1);
            lp += (n - lp) * bright;
            hp = lp - hp * 0.2;
            s[start + i] += static_cast<float>(amp * hp * std::exp(-t * 380));
        }
    }
    normalise(s, 0.7);
    edges(s, 0.02, 0.3);
    return s;
}

// Stand-ins for the spoken phrases when espeak-ng is not installed: a little
// tune per phrase.
Samples tonePhrase(int which) {
    static const std::vector<std::vector<double>> tunes = {
        {196, 147}, {262, 330, 392, 523}, {392, 392, 330, 262, 294}, {330, 392, 440, 392}};
    // The at() call throws for an index outside 0..3, a negative one included, since the cast
    // makes it huge.
    const std::vector<double>& tune = tunes.at(static_cast<size_t>(which));
    // Notes start 0.22 s apart but sound for 0.5 s, so neighbours overlap and are summed. The last
    // has 0.62 s left and is not cut short.
    Samples s = silence(0.22 * tune.size() + 0.4);
    for (size_t n = 0; n < tune.size(); ++n) {
        const size_t start = static_cast<size_t>(n * 0.22 * kRate);
        for (size_t i = 0; i < static_cast<size_t>(0.5 * kRate) && start + i < s.size(); ++i) {
            const double t = i / static_cast<double>(kRate);
            s[start + i] += static_cast<float>((std::sin(2 * M_PI * tune[n] * t) + 0.3 * std::sin(4 * M_PI * tune[n] * t)) *
                                               env(t, 0.01, 5));
        }
    }
    normalise(s, 0.7);
    edges(s);
    return s;
}

// Runs espeak-ng into a WAV file; false when it is not installed or fails.
bool speak(const std::string& text, const std::string& wavPath) {
    std::vector<std::string> args = {"espeak-ng", "-v", "en-gb+m3", "-s", "135", "-p", "32", "-a", "180",
                                     "-w", wavPath, text};
    // These pointers reach into args, which must stay alive and unchanged until the spawn. No
    // shell is involved, so the text needs no quoting.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // The exit status matters even after a successful spawn, as some systems report a missing
    // program only through the child's exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(wavPath);
}

void writePhrase(const std::string& path, const std::string& text, int which) {
    // Speech goes to a temporary file beside the target, so the final path receives only levelled
    // and faded samples.
    const std::string tmp = path + ".speaking.wav";
    if (speak(text, tmp)) {
        int rate = kRate;
        Samples s = readWav(tmp, rate);
        std::filesystem::remove(tmp);
        if (!s.empty()) {
            normalise(s, 0.85);
            edges(s);
            // Written at the rate read from the speech file, as nothing is resampled; using kRate
            // would shift pitch and speed.
            writeWav(path, s, rate);
            return;
        }
    }
    // Clears whatever a failed run left behind; removing a file that does not exist is not an
    // error.
    std::filesystem::remove(tmp);
    writeWav(path, tonePhrase(which));
}

const std::map<std::string, std::function<Samples()>>& effects() {
    static const std::map<std::string, std::function<Samples()>> m = {
        {"chime.wav", chime},     {"boing2.wav", boing},   {"return1.wav", whooshDown}, {"button.wav", click},
        {"pop.wav", pop},         {"splashblink.wav", blink}, {"applause.wav", applause},
    };
    return m;
}

// Maps a file name to the words to speak and the tonePhrase tune that replaces them, so a new
// phrase needs a tune at its index.
const std::map<std::string, std::pair<std::string, int>>& phrases() {
    static const std::map<std::string, std::pair<std::string, int>> m = {
        {"arr.wav", {"Arrrr!", 0}},
        {"ayematie.wav", {"Aye aye, matey!", 1}},
        {"allhands.wav", {"All hands on deck!", 2}},
        {"thereshe.wav", {"Thar she blows!", 3}},
    };
    return m;
}

}  // namespace

// Lists the effects first and then the phrases, each group in the alphabetical order of its map.
// These are the names writeSound accepts.
const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, fn] : effects()) n.push_back(name);
        for (const auto& [name, p] : phrases()) n.push_back(name);
        return n;
    }();
    return names;
}

// Overwrites any existing file of that name, and throws for a name in neither table.
void writeSound(const std::string& assetDir, const std::string& name) {
    const std::string path = assetDir + "/" + name;
    if (auto it = effects().find(name); it != effects().end()) return writeWav(path, it->second());
    if (auto it = phrases().find(name); it != phrases().end())
        return writePhrase(path, it->second.first, it->second.second);
    throw std::runtime_error("no sound called " + name);
}

}  // namespace gen
