#pragma once
// The rating prompt: a launch counter in "rating.data" that asks for a rating in
// the store at the fourth launch, and the rate link of each store.
#include "app/context.hpp"

#include <optional>
#include <string>

namespace app {

inline constexpr const char* ratingFile = "rating.data";

// The game's own page in the store of the build, or "" where nothing is opened
// (Nook and other stores). Stores are tested in this order: Google Play,
// Samsung, other, Windows Phone, Nook, Amazon, Apple.
std::string rateLink(const StoreSelector& store);

// The whole text of a file in the documents folder. A missing file is created
// holding "0" and reads as "0"; a file that exists but cannot be read is left
// alone and reads as nothing.
std::optional<std::string> readTextFile(eng::Files& files, const std::string& name);
// Replaces the file's text; a file that cannot be written stays as it was.
void writeTextFile(eng::Files& files, const std::string& name, const std::string& text);

// Advances the counter once per launch and shows the prompt when it is due;
// it does not wait for the answer.
void checkRatingPrompt(AppContext& ctx);
// The prompt's answer: button 1 rates (and opens the rate link), 2 reminds
// later, 3 declines; 0 (closed without a choice) changes nothing.
void onRatingAlert(AppContext& ctx, int button);

}  // namespace app
