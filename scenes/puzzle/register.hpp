#pragma once
#include "app/context.hpp"

// Registers "puzzle1" .. "puzzle12" with the scene manager, one puzzle scene for
// every scene definition that exists; each visit builds a fresh scene.
void registerPuzzleScenes(app::AppContext& app);
