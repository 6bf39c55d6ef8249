#pragma once
#include "app/context.hpp"

// Registers the parents' section as "credits2" and its earlier version as
// "credits2presound"; each visit builds a fresh scene.
void registerCredits2Scene(app::AppContext& app);
