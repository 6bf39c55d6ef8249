#pragma once
// Where the front alert's buttons stand, for tests that tap them.
#include <eng/device.hpp>
#include <eng/types.hpp>

namespace eng::detail {

// The centre of the front alert's button (1-based) in stage units; {-1, -1} when
// there is no such button.
Point alertButtonCentre(const Alerts& alerts, int button);

}  // namespace eng::detail
