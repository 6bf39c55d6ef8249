#pragma once
// The engine: clock, timers, frame listeners, value animations, touch and key input,
// the display tree and its renderer, the scene manager, and the services
// (audio, storage, files, device, alerts, particles). One instance per game;
// several can live in one process (tests).
#include <eng/anim.hpp>
#include <eng/display.hpp>
#include <eng/input.hpp>
#include <eng/scene.hpp>
#include <eng/types.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Audio;
class Storage;
class Files;
class Device;
class Alerts;
class Particles;
class Renderer;
class Assets;
class EventObserver;
struct EngineEvent;
class ImagePrefetch;

// What the game tells the engine when it makes its host. Nothing of a game is
// built into the engine: the names, the stage and the kept channel come from here.
struct HostConfig {
    bool headless = true;             // dummy video/audio, software rendering, virtual clock
    int windowWidth = 960;            // device pixels
    int windowHeight = 640;
    std::string title;                // window title
    std::string appName;              // names the user's data folder on a window host
    // Environment variables the host reads: <prefix>_LOCALE (the device locale)
    // and <prefix>_OPEN_URLS ("1": a window host hands links to the desktop).
    // Empty: none are read.
    std::string envPrefix;
    // The stage in content units; 0 takes the window's size in pixels.
    float stageWidth = 0, stageHeight = 0;
    // An audio channel that "any free channel" never hands out; 0 keeps none.
    int reservedChannel = 0;
    std::string assetDir;             // where images, sounds and fonts are read
    std::string dataDir;              // private data folder (settings boxes)
    std::string documentsDir;         // documents folder ("rating.data")
    std::string localeLanguage;       // e.g. "fr"; empty: from the system
    std::string localeIdentifier;     // e.g. "fr_CA"; empty: from the system
    std::string platformName = "Android";
    int fps = 30;
    // Headless: the wall clock reads this many seconds at launch and then follows
    // the virtual clock, so a scripted session deals the same pieces every run.
    std::int64_t headlessEpochSeconds = 1'800'000'000;
    // Keep Engine::assetLog() (tests); off in the game, where it would only grow.
    bool recordAssets = false;
};

// One entry per file the game asked for: what it asked, what was opened.
struct AssetLoad {
    std::string requested;
    std::string resolved;  // empty when the file was missing
    int pixelWidth = 0, pixelHeight = 0;
};

class Engine {
public:
    explicit Engine(HostConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const HostConfig& config() const { return config_; }

    // ---- time ----
    double now() const;               // ms since start; frame n is at n * 1000 / fps
    // Wall-clock time in whole seconds (seeds); virtual when headless.
    std::int64_t clockSeconds() const;
    std::uint64_t frameCount() const { return frame_; }
    double frameMs() const { return 1000.0 / config_.fps; }
    // One tick: pending input (window host), the sounds that have ended, posted
    // callbacks (theirs among them), timers, frame listeners, animations, sprites,
    // particles, audio fades, the scene change, then render when a window or a
    // screenshot needs it.
    void step();
    void advance(double ms);          // steps until now() has moved on by ms
    void run();                       // window host: real time until quit
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // ---- timers (scoped to the current scope) ----
    TimerId after(double ms, std::function<void()> fn);
    void cancelTimer(TimerId id);     // fired or unknown: no-op

    // ---- frame listeners, run in registration order every tick ----
    ListenerId addFrameListener(std::function<void()> fn);
    void removeFrameListener(ListenerId id);  // takes effect at once

    // ---- value animations ----
    AnimId animate(Node* target, Tween tween);
    void cancelAnimation(AnimId id);
    void cancelAllAnimations();       // those of the current scope only
    bool isAnimating(const Node* target) const;

    // ---- input ----
    void touch(TouchPhase phase, float x, float y);      // inject a touch at stage coordinates
    bool key(const std::string& keyName, KeyPhase phase);  // inject a key; true if consumed
    ListenerId addKeyListener(KeyHandler fn);
    void removeKeyListener(ListenerId id);
    // nullptr releases. Moving the focus of a touch in progress from one object
    // to another sends the first a cancelled phase: the rest of the touch is
    // the other's.
    void setFocus(Node* node);
    Node* focus() const { return focus_; }
    // The touch in progress is taken from the scene (an alert opens, a scene
    // change begins, the window loses focus): the object that holds its focus,
    // or else the objects under it (none while a scene change runs), get a
    // cancelled phase at its last point, and the rest of that touch reaches
    // nothing. Without a touch: nothing.
    void cancelTouch();

    // ---- scopes ----
    ScopeId currentScope() const { return scope_; }
    ScopeId newScope();
    void dropScope(ScopeId scope);    // cancels its timers, animations, listeners, callbacks
    // Runs fn with the given scope current (what fn registers belongs to it).
    void inScope(ScopeId scope, const std::function<void()>& fn);
    // Queues fn to run on the main thread at the next tick, in the scope current now
    // (dropped if that scope is dropped first). Safe to call from any thread.
    // From another thread the main thread's scope means nothing: post(fn) there
    // uses the app scope, post(scope, fn) the scope given.
    void post(std::function<void()> fn);
    void post(ScopeId scope, std::function<void()> fn);

    // ---- display ----
    Group* stage() const { return stage_; }
    Group* newGroup(Group* parent = nullptr);  // nullptr: the stage
    // Loads by plain name at a content size; "@2x" / "@4x" chosen by density, falling
    // back to the plain file; a name that carries its density is loaded as given.
    Image* newImage(Group* parent, const std::string& file, float width, float height);
    Image* newImage(Group* parent, ImageSheetRef sheet, int frame);
    Sprite* newSprite(Group* parent, ImageSheetRef sheet, SpriteSequence sequence);
    Text* newText(Group* parent, const std::string& text, TextStyle style);
    Rect* newRect(Group* parent, float width, float height, Color fill);
    ImageSheetRef newImageSheet(const std::string& file, const SheetDefinition& definition);
    MaskRef loadMask(const std::string& file);
    // Starts decoding pictures (and masks) on worker threads, behind whatever is
    // needed now, for use later in the scene (art shown only at its end): while
    // the handle lives they stay decoded, and newImage, newImageSheet or loadMask
    // of one of them then takes it as it is, waiting only for that file if it
    // is not ready yet.
    ImagePrefetch prefetchImages(const std::vector<std::string>& pictures,
                                 const std::vector<std::string>& masks = {});
    // The same for every picture of the images under `node`, shown or hidden,
    // that has not decoded yet (a scene's art that shows only later).
    ImagePrefetch prefetchImages(const Node& node);
    // Returns once the picture decode workers are idle: what was asked for and is
    // still wanted has decoded; what nobody wants any more was dropped unrun.
    void waitForDecodes();
    // Content units per device pixel (1 at 480 x 320 pixels, 0.5 at 960 x 640).
    float contentScale() const;
    void resize(int windowWidth, int windowHeight);
    // Window pixels to stage content units, letterbox margins included.
    Point windowToStage(float px, float py) const;
    // The density suffix chosen for plain names: "", "@2x" or "@4x".
    std::string densitySuffix() const;
    // Resolves a file name against the asset folder by the density rule.
    std::string resolveAsset(const std::string& file) const;
    // Every image and mask request, when the host configuration records them.
    const std::vector<AssetLoad>& assetLog() const { return assetLog_; }
    void hideStatusBar() {}           // no status bar on the hosts we have

    // ---- rendering, screenshots, tree dumps ----
    void render();
    // The frame as a PNG file, written whole or not at all; false (with *error
    // saying why, and a warning) when it cannot be.
    bool screenshot(const std::string& pngPath, std::string* error = nullptr);
    std::string dumpTree() const;     // names, positions, alpha, visibility, order

    // ---- services ----
    SceneManager& scenes() { return *scenes_; }
    Audio& audio();
    Storage& storage();
    Files& files();
    Device& device();
    Alerts& alerts();
    Particles& particles();
    Assets& assets();
    Renderer& renderer();

    // ---- observers of what the game did (eng/events.hpp) ----
    void addObserver(EventObserver* observer);     // not owned: removed before it goes
    void removeObserver(EventObserver* observer);
    void notify(const EngineEvent& event);         // the services tell what they did

    // Diagnostic printing that the game can silence; warnings always go out.
    void setPrintEnabled(bool on) { printEnabled_ = on; }
    void print(const std::string& line);
    void warn(const std::string& line);

    // Internal bookkeeping used by Node and the services.
    void nodeDestroyed(Node* node);
    void noteAsset(AssetLoad load) {
        if (config_.recordAssets) assetLog_.push_back(std::move(load));
    }

    struct Impl;  // engine_impl.hpp, internal to the engine
    Impl& impl() const { return *impl_; }

private:
    friend class SceneManager;
    // A cancelled phase at the touch's last point to `target`, or with none
    // (and `underIfNone`) to the objects under that point.
    void sendCancelled(Node* target, bool underIfNone);
    std::unique_ptr<Impl> impl_;
    HostConfig config_;
    std::uint64_t frame_ = 0;
    bool quit_ = false;
    bool printEnabled_ = true;
    std::vector<EventObserver*> observers_;
    ScopeId scope_ = kAppScope;
    Group* stage_ = nullptr;
    Node* focus_ = nullptr;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<AssetLoad> assetLog_;
};

// Text read from a file or a script, made fit for a one-line message: at most
// `most` characters, each byte that is not part of a printable character written
// as \xNN, and "..." where the rest is cut off.
std::string excerpt(std::string_view text, size_t most = 40);

}  // namespace eng
