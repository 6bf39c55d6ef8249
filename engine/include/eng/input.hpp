#pragma once
#include <eng/types.hpp>
#include <string>

namespace eng {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase p);  // "began", "moved", "ended", "cancelled"

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;            // content units, stage coordinates
    float xStart = 0, yStart = 0;  // where the touch went down
    Node* target = nullptr;        // the object whose handler is called
    double time = 0;               // engine clock, ms
};

enum class KeyPhase { Down, Up };

struct KeyEvent {
    std::string keyName;  // "back" for Android's back key and Escape on desktop
    KeyPhase phase = KeyPhase::Down;
};

using KeyHandler = std::function<bool(const KeyEvent&)>;  // true: consumed

}  // namespace eng
