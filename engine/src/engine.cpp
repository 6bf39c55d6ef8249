// Engine construction and teardown, the tick, scopes, posting and printing.
#include "engine_impl.hpp"

#include <eng/audio.hpp>
#include <eng/device.hpp>
#include <eng/particles.hpp>
#include <eng/storage.hpp>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <stdexcept>

namespace eng {

// Builds the engine's parts, takes them down in a set order and moves the program forward one tick
// at a time. Time is a frame counter: step() raises it, then gives posted callbacks, timers, frame
// listeners, animations, display, particles, audio and scenes their turn, in that order and at the
// same now(). Callbacks carry a scope, so dropScope() can remove at once whatever that scope still
// has registered. Posting is the one entry here with a lock, since other threads may queue work
// for the next tick. The last functions print lines and turn raw bytes into printable excerpts.
Engine::Engine(HostConfig config) : impl_(std::make_unique<Impl>(*this)), config_(std::move(config)) {
    // now() divides by the rate, so a zero or negative one is replaced before anything can ask for
    // the time.
    if (config_.fps <= 0) config_.fps = 30;
    // One bad dimension replaces both, so the stage takes the window's shape as a whole; a window
    // of 0 by 480 gives a stage of 1 by 480.
    if (config_.stageWidth <= 0 || config_.stageHeight <= 0) {
        config_.stageWidth = static_cast<float>(std::max(1, config_.windowWidth));
        config_.stageHeight = static_cast<float>(std::max(1, config_.windowHeight));
    }
    impl_->startDisplay();
    impl_->stage = std::make_unique<Group>(*this);
    impl_->stage->name = "stage";
    stage_ = impl_->stage.get();
    impl_->audio = detail::makeAudio(*this);
    impl_->storage = detail::makeStorage(*this);
    impl_->files = detail::makeFiles(*this);
    impl_->device = detail::makeDevice(*this);
    impl_->alerts = detail::makeAlerts(*this);
    impl_->particles = detail::makeParticles(*this);
    // Comes after the services, so a scene manager that asks for one finds it there.
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    auto& rt = impl_->rt;
    // Nothing registered may run from here on.
    rt.timers.clear();
    rt.frameListeners.clear();
    rt.keyListeners.clear();
    rt.animations.clear();
    {
        // Another thread may still be posting, so this list is cleared under its lock, unlike the
        // maps above.
        std::lock_guard<std::mutex> lock(rt.postMutex);
        rt.posted.clear();
    }
    // Scene objects may still refer to their nodes, so they go before the tree.
    scenes_.reset();
    // These are cleared while the tree still stands, so nothing that runs during its destruction
    // can follow them to a freed node.
    focus_ = nullptr;
    stage_ = nullptr;
    impl_->stage.reset();
    // Services after the tree (emitters and sounds may be referred to by nodes).
    impl_->particles.reset();
    impl_->alerts.reset();
    impl_->device.reset();
    impl_->files.reset();
    impl_->storage.reset();
    impl_->audio.reset();
    impl_->stopDisplay();
}

// Computed from the frame number rather than summed, so rounding does not pile up: at 30 fps,
// frame 45 is 45 * 1000 / 30 = 1500 ms.
double Engine::now() const { return static_cast<double>(frame_) * 1000.0 / config_.fps; }

// Headless time follows the ticks, not the machine: with now() at 2500 ms it is the configured
// epoch plus 2 seconds, the same on every run.
std::int64_t Engine::clockSeconds() const {
    if (!config_.headless) return static_cast<std::int64_t>(std::time(nullptr));
    return config_.headlessEpochSeconds + static_cast<std::int64_t>(now() / 1000.0);
}

void Engine::step() {
    auto& im = *impl_;
    if (!config_.headless) runtime::pumpEvents(*this);
    // Raised before any callback runs, so they all see the time of the tick being made.
    ++frame_;
    const double ms = frameMs();
    if (im.audio) detail::endAudioPlays(*im.audio);
    // A timer of 0 ms started by a posted callback fires in this same tick, because timers come
    // next; one started by a timer waits for the following tick, because the due ones are
    // collected first.
    runtime::drainPosted(*this);
    runtime::fireTimers(*this);
    runtime::runFrameListeners(*this);
    runtime::updateAnimations(*this);
    im.tickDisplay(ms);
    if (im.particles) im.particles->update();
    if (im.audio) detail::updateAudio(*im.audio);
    scenes_->update();
    if (!config_.headless) render();
}

// Runs whole ticks until the target is reached, so it may pass it: at 30 fps, 50 ms from zero
// takes two ticks and ends near 66.7.
void Engine::advance(double ms) {
    const double target = now() + ms;
    while (now() < target - runtime::kTimeEpsilon) step();
}

// ---- scopes ----

ScopeId Engine::newScope() {
    ScopeId s = impl_->rt.nextScope++;
    impl_->rt.liveScopes.insert(s);
    return s;
}

void Engine::dropScope(ScopeId scope) {
    if (scope == kAppScope) return;  // the app scope lives as long as the engine
    auto& rt = impl_->rt;
    // The scope dies before its entries go, so drainPosted(), which checks each post it has
    // already taken out of the list, skips those of this scope too.
    rt.liveScopes.erase(scope);
    std::erase_if(rt.timers, [&](const auto& kv) { return kv.second.scope == scope; });
    std::erase_if(rt.frameListeners, [&](const auto& kv) { return kv.second.scope == scope; });
    std::erase_if(rt.keyListeners, [&](const auto& kv) { return kv.second.scope == scope; });
    std::erase_if(rt.animations, [&](const auto& kv) { return kv.second.scope == scope; });
    std::lock_guard<std::mutex> lock(rt.postMutex);
    std::erase_if(rt.posted, [&](const runtime::Posted& p) { return p.scope == scope; });
}

void Engine::inScope(ScopeId scope, const std::function<void()>& fn) {
    // Kept on the stack so that calls nest: a callback of one scope that runs another's comes back
    // to its own.
    ScopeId saved = scope_;
    scope_ = scope;
    fn();
    scope_ = saved;
}

void Engine::post(std::function<void()> fn) {
    // scope_ belongs to the main thread and is not even read elsewhere; work posted by another
    // thread goes to the app scope, which is never dropped.
    ScopeId scope = std::this_thread::get_id() == impl_->rt.mainThread ? scope_ : kAppScope;
    post(scope, std::move(fn));
}

void Engine::post(ScopeId scope, std::function<void()> fn) {
    // An empty function would throw when called, so it is never queued.
    if (!fn) return;
    std::lock_guard<std::mutex> lock(impl_->rt.postMutex);
    impl_->rt.posted.push_back({scope, std::move(fn)});
}

// ---- services ----

namespace {
// Throws while the pointer is null, as it is for a service the constructor has not reached yet or
// the destructor has already reset.
template <class T>
T& need(const std::unique_ptr<T>& p, const char* what) {
    if (!p) throw std::logic_error(std::string("engine service not available: ") + what);
    return *p;
}
}  // namespace

Audio& Engine::audio() { return need(impl_->audio, "audio"); }
Storage& Engine::storage() { return need(impl_->storage, "storage"); }
Files& Engine::files() { return need(impl_->files, "files"); }
Device& Engine::device() { return need(impl_->device, "device"); }
Alerts& Engine::alerts() { return need(impl_->alerts, "alerts"); }
Particles& Engine::particles() { return need(impl_->particles, "particles"); }

void Engine::print(const std::string& line) {
    if (!printEnabled_) return;
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

void Engine::warn(const std::string& line) {
    std::fprintf(stderr, "warning: %s\n", line.c_str());
    std::fflush(stderr);
}

namespace {

// The length of the well-formed UTF-8 sequence of a printable character that
// starts at `at`, or 0 (a control character, a stray or cut-off byte).
size_t printableLength(std::string_view text, size_t at) {
    // Past the end this gives 0, which lies below every range tested, so a cut-off sequence fails
    // without a separate length check.
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    size_t n = 0;
    unsigned lo = 0x80, hi = 0xbf;  // the bounds of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        n = 2;
        if (lead == 0xc2) lo = 0xa0;  // U+0080 to U+009F are controls
    } else if (lead >= 0xe0 && lead <= 0xef) {
        n = 3;
        if (lead == 0xe0) lo = 0xa0;  // overlong
        if (lead == 0xed) hi = 0x9f;  // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        n = 4;
        if (lead == 0xf0) lo = 0x90;  // overlong
        if (lead == 0xf4) hi = 0x8f;  // past U+10FFFF
    } else {
        return 0;
    }
    if (byte(at + 1) < lo || byte(at + 1) > hi) return 0;
    // Bytes three and four have the plain range. E2 82 AC passes with a length of 3, while E2 82
    // at the end of the text gives 0.
    for (size_t i = 2; i < n; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
    return n;
}

}  // namespace

// The limit counts characters and escapes shown, not bytes. A byte that starts no printable
// sequence is escaped alone and reading resumes at the next one, so a broken sequence cannot hide
// good text behind it.
std::string excerpt(std::string_view text, size_t most) {
    std::string out;
    size_t at = 0;
    for (size_t shown = 0; at < text.size() && shown < most; ++shown) {
        if (const size_t n = printableLength(text, at)) {
            out.append(text.substr(at, n));
            at += n;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at++]));
        out += escaped;
    }
    // Text that fits exactly gets no dots.
    if (at < text.size()) out += "...";
    return out;
}

}  // namespace eng
