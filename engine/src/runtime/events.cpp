// Observers of what the game did, and the one-line form of each event.
#include <eng/engine.hpp>
#include <eng/events.hpp>

#include <algorithm>
#include <cstdio>

namespace eng {

// Null and repeated pointers are ignored, so an observer is told once per event. The list holds
// plain pointers and owns nothing: an observer has to be removed before it is destroyed.
void Engine::addObserver(EventObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Engine::removeObserver(EventObserver* observer) { std::erase(observers_, observer); }

void Engine::notify(const EngineEvent& event) {
    if (observers_.empty()) return;
    // Read once, so every observer gets the same time for this event, however long the handlers
    // take.
    const double at = now();
    // A copy: an observer may remove itself (or another) while it is told.
    const std::vector<EventObserver*> observers = observers_;
    // The live list is searched again before each call, so an observer removed meanwhile is
    // skipped; one added meanwhile is not told of this event.
    for (EventObserver* o : observers)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->onEvent(event, at);
}

namespace {

std::string number(double v) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros: 0.50 gives 0.5, 1234567 gives
    // 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // A raw line feed would break the one-line form; other control characters pass through
        // unchanged.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string describe(const EngineEvent& e) {
    const std::string channel = "channel=" + std::to_string(e.channel);
    switch (e.kind) {
    case EventKind::SoundStarted:
        return "sound-start " + channel + " file=" + quoted(e.subject) + " loops=" + std::to_string(e.loops) +
               " volume=" + number(e.volume);
    case EventKind::SoundEnded:
        return "sound-end " + channel + " file=" + quoted(e.subject) + (e.ok ? " completed" : " stopped");
    case EventKind::SoundDropped:
        return "sound-drop " + channel + " file=" + quoted(e.subject) + " reason=" + quoted(e.detail);
    case EventKind::Volume:
        return "volume " + channel + " volume=" + number(e.volume);
    case EventKind::Fade:
        // Here volume holds the target level: channel 2, volume 0.5 and timeMs 300 give "fade
        // channel=2 to=0.5 ms=300".
        return "fade " + channel + " to=" + number(e.volume) + " ms=" + number(e.timeMs);
    case EventKind::FadeOut:
        return "fade-out " + channel + " ms=" + number(e.timeMs);
    case EventKind::UrlOpened:
        return "open-url " + quoted(e.subject);
    case EventKind::StorePopup:
        return "store-popup " + quoted(e.subject);
    case EventKind::SceneRequested:
        return "scene-request " + quoted(e.subject) + " ms=" + number(e.timeMs) + (e.ok ? "" : " dropped");
    case EventKind::SettingsSaved:
        return "settings-save " + quoted(e.subject) + (e.ok ? " saved" : " failed");
    }
    // Reached only when kind holds a value that no case names.
    return "unknown";
}

}  // namespace eng
