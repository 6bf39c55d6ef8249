// The window host: SDL events become touches, keys and resizes; real-time loop.
#include "../engine_impl.hpp"

#include <SDL.h>

#include <cctype>

namespace eng {

namespace runtime {

namespace {

std::string keyNameOf(SDL_Keycode code) {
    if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) return "back";
    std::string name = SDL_GetKeyName(code);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// A finger's place is a fraction of the window; windowToStage takes window points.
Point fingerToStage(Engine& engine, Uint32 windowID, float fx, float fy) {
    SDL_Window* window = SDL_GetWindowFromID(windowID);
    int w = engine.config().windowWidth, h = engine.config().windowHeight;
    if (window) SDL_GetWindowSize(window, &w, &h);
    return engine.windowToStage(fx * w, fy * h);
}

}  // namespace

void pumpEvents(Engine& engine) {
    // The finger that owns the touch (one touch at a time); -1 when none.
    std::int64_t& finger = engine.impl().rt.finger;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: engine.requestQuit(); break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    engine.resize(ev.window.data1, ev.window.data2);
                if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) engine.renderer().windowExposed();
                // A window that loses focus will not hear the finger lift.
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    finger = -1;
                    engine.cancelTouch();
                }
                break;
            // Mouse as touch; mouse events SDL made up from a finger are skipped,
            // the finger's own events carry that touch.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                {
                    Point p = engine.windowToStage(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                    engine.touch(ev.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, p.x, p.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !(ev.motion.state & SDL_BUTTON_LMASK)) break;
                {
                    Point p = engine.windowToStage(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                    engine.touch(TouchPhase::Moved, p.x, p.y);
                }
                break;
            // Fingers; touch events SDL made up from the mouse are skipped.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                if (ev.type == SDL_FINGERDOWN) {
                    if (finger != -1) break;
                    finger = static_cast<std::int64_t>(ev.tfinger.fingerId);
                } else if (static_cast<std::int64_t>(ev.tfinger.fingerId) != finger) {
                    break;
                }
                Point p = fingerToStage(engine, ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y);
                TouchPhase phase = ev.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                   : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                             : TouchPhase::Moved;
                if (phase == TouchPhase::Ended) finger = -1;
                engine.touch(phase, p.x, p.y);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (ev.key.repeat) break;
                engine.key(keyNameOf(ev.key.keysym.sym), ev.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up);
                break;
            default: break;
        }
    }
}

}  // namespace runtime

void Engine::run() {
    if (config_.headless) {
        while (!quit_) step();
        return;
    }
    // Real time: frame n is due at start + n * frameMs; late frames are not made up
    // by bursts, the schedule restarts from now instead.
    Uint64 freq = SDL_GetPerformanceFrequency();
    auto clockMs = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / freq; };
    double next = clockMs();
    while (!quit_) {
        step();
        next += frameMs();
        double t = clockMs();
        if (next > t) {
            SDL_Delay(static_cast<Uint32>(next - t));
        } else if (t - next > frameMs() * 3) {
            next = t;
        }
    }
}

}  // namespace eng
