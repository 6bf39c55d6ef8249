#pragma once
// A stand-in for the scene "title" until the title menu exists, so that the
// hand-over at the end of the splash has a scene to change to. To be replaced
// by the real title scene (and this file removed) when it lands.
#include "app/context.hpp"

namespace app {

void registerPlaceholderTitle(AppContext& ctx);

}  // namespace app
