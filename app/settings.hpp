#pragma once
// The settings box "settings": the start-up values and typed reads of each key.
// A read whose stored value is missing, of another type or out of range gives
// the key's default, so a damaged box never leads a scene astray.
#include <eng/storage.hpp>

#include <array>

namespace app::settings {

inline constexpr const char* boxName = "settings";

// The keys of the box, one name each for every reader and writer.
namespace keys {
inline constexpr const char* numberofpieces = "numberofpieces";
inline constexpr const char* backhelp = "backhelp";
inline constexpr const char* outline = "outline";
inline constexpr const char* margin = "margin";
inline constexpr const char* puzzleplace = "puzzleplace";
inline constexpr const char* started = "started";
inline constexpr const char* adsactive3 = "adsactive3";
inline constexpr const char* pickedad = "pickedad";
inline constexpr const char* starcount = "starcount";
}  // namespace keys

inline constexpr std::array<int, 5> pieceCounts = {9, 12, 16, 20, 24};

// Defaults (and the values stored at every start).
inline constexpr int defaultNumberOfPieces = 9;
inline constexpr bool defaultBackHelp = true;
inline constexpr bool defaultOutline = true;
inline constexpr double defaultMargin = 40;
inline constexpr double startPuzzlePlace = 100;
inline constexpr bool defaultStarted = true;
inline constexpr bool defaultAdsActive = true;
inline constexpr double defaultPickedAd = 0;
inline constexpr int pickedAdLimit = 5;
inline constexpr double defaultStarCount = 0;

// What the typed reads accept of a stored number (anything else reads as the
// default), so that no stored value can overflow a conversion or break a scene.
inline constexpr double maxMargin = 480;             // wider than the stage: every drop would snap
inline constexpr double minPuzzlePlace = -1815;      // the scene strip's reach: its first
inline constexpr double maxPuzzlePlace = 100;        // thumbnail stays within these
inline constexpr double maxStarCount = 1'000'000'000;

bool isPieceCount(double value);

// Start-up's steps on the box, in order, but the save: the caller saves (start-up
// does once its first frame is up). A stored value that a typed read would not
// accept counts as missing and takes its default.
void writeStartupValues(eng::Box& box);

// Typed reads with defaults.
int numberOfPieces(const eng::Box& box);   // one of pieceCounts
bool backHelp(const eng::Box& box);
bool outline(const eng::Box& box);
double margin(const eng::Box& box);        // above 0, up to maxMargin
double puzzlePlace(const eng::Box& box);   // minPuzzlePlace to maxPuzzlePlace
bool started(const eng::Box& box);
bool adsActive(const eng::Box& box);       // key "adsactive3"
double pickedAd(const eng::Box& box);      // 0 to pickedAdLimit
double starCount(const eng::Box& box);     // 0 to maxStarCount

}  // namespace app::settings
