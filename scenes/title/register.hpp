#pragma once
#include "app/context.hpp"

// Registers the title menu as "title" and its two earlier versions as
// "titlesounds" and "titlesounds2"; each visit builds a fresh scene.
void registerTitleScene(app::AppContext& app);
