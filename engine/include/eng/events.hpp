#pragma once
// What the game did that the display tree does not show: sounds started, ended
// and dropped for want of a channel, channel volumes and fades, links and store pop-ups opened, scenes
// requested and settings saved. The services tell the engine, and the engine
// tells every observer, on the main thread, as it happens. A session log (the
// driver's) is one such observer.
#include <string>

namespace eng {

enum class EventKind {
    SoundStarted,    // subject: file; channel, loops, volume: the channel's volume
    SoundEnded,      // subject: file; channel; ok: played to its end (false: stopped)
    SoundDropped,    // subject: file; channel: the one asked for (0: any free); detail: why
    Volume,          // channel (0: the master volume), volume
    Fade,            // channel (0: all), volume: the target, timeMs
    FadeOut,         // channel (0: all), timeMs
    UrlOpened,       // subject: the address
    StorePopup,      // subject: the product number
    SceneRequested,  // subject: the scene; timeMs: the crossfade; ok: false when dropped
    SettingsSaved,   // subject: the box; ok: written to disk
};

struct EngineEvent {
    EventKind kind = EventKind::SoundStarted;
    std::string subject;
    int channel = 0;
    int loops = 0;
    float volume = 0;
    double timeMs = 0;
    bool ok = true;
    std::string detail{};
};

class EventObserver {
public:
    virtual ~EventObserver() = default;
    // `atMs` is the engine's clock when it happened.
    virtual void onEvent(const EngineEvent& event, double atMs) = 0;
};

// One line, such as: sound-start channel=11 file="ocean.mp3" loops=-1 volume=0
std::string describe(const EngineEvent& event);

}  // namespace eng
