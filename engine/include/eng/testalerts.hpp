#pragma once
// What tests do with the alerts that the game itself never does: press a button
// of the front alert without a touch, and read every alert shown so far.
#include <eng/device.hpp>

#include <vector>

namespace eng {
class Engine;
}

namespace eng::testalerts {

// Presses a button (1-based) of the front alert, as a tap on it would; a
// button the alert does not have, or no alert, does nothing.
void press(Engine& engine, int button);
// Every alert shown so far, oldest first.
const std::vector<Alerts::Shown>& shown(Engine& engine);

}  // namespace eng::testalerts
