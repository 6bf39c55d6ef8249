/*
 * Holds one acceptance rule per key and uses it on both sides: start-up replaces what the rule
 * rejects, and the typed reads fall back to the same default. A read therefore gives a usable
 * value even before writeStartupValues has run or after something else has written to the box. The
 * reads take the box as const and never repair it.
 */
#include "app/settings.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app::settings {
namespace {

// A stored number within [lo, hi]; NaN and the infinities never are.
std::optional<double> numberWithin(const eng::Box& box, const char* key, double lo, double hi) {
    auto v = box.getNumber(key);
    if (v && *v >= lo && *v <= hi) return v;
    return std::nullopt;
}

// Only an exact member of the list passes: 16 is kept, while 10 or 16.5 ends up as the default 9.
std::optional<double> validPieceCount(const eng::Box& box) {
    auto v = box.getNumber(keys::numberofpieces);
    if (v && isPieceCount(*v)) return v;
    return std::nullopt;
}

// The range test includes its lower end, so zero needs a test of its own: 480 passes, 0 and 481
// give the default 40.
std::optional<double> validMargin(const eng::Box& box) {
    auto v = numberWithin(box, keys::margin, 0, maxMargin);
    if (v && *v > 0) return v;
    return std::nullopt;
}

std::optional<double> validPickedAd(const eng::Box& box) {
    return numberWithin(box, keys::pickedad, 0, pickedAdLimit);
}

std::optional<double> validStarCount(const eng::Box& box) {
    return numberWithin(box, keys::starcount, 0, maxStarCount);
}

// "Store only if missing", where a value of the wrong type or range counts as missing.
void storeUnlessValid(eng::Box& box, const char* key, bool valid, eng::BoxValue value) {
    if (!valid) box.set(key, std::move(value));
}

}  // namespace

bool isPieceCount(double value) {
    return std::find(pieceCounts.begin(), pieceCounts.end(), value) != pieceCounts.end();
}

void writeStartupValues(eng::Box& box) {
    storeUnlessValid(box, keys::starcount, validStarCount(box).has_value(), defaultStarCount);
    storeUnlessValid(box, keys::pickedad, validPickedAd(box).has_value(), defaultPickedAd);
    // These two are overwritten at every start, so the last run's strip position and flag do not
    // carry over.
    box.set(keys::puzzleplace, startPuzzlePlace);
    box.set(keys::started, true);
    // The test is whether a bool is stored, not whether it is true, so a stored false survives the
    // start. The same holds for backhelp and outline below.
    storeUnlessValid(box, keys::adsactive3, box.getBool(keys::adsactive3).has_value(), defaultAdsActive);
    // Must follow the repair of pickedad above. A fresh box goes from 0 to 1 within this call, a
    // stored 4 becomes 5, and 5 stays, so repeated starts stop at the limit.
    const double picked = pickedAd(box);
    if (picked < pickedAdLimit) box.set(keys::pickedad, picked + 1);
    storeUnlessValid(box, keys::numberofpieces, validPieceCount(box).has_value(),
                     static_cast<double>(defaultNumberOfPieces));
    storeUnlessValid(box, keys::backhelp, box.getBool(keys::backhelp).has_value(), defaultBackHelp);
    storeUnlessValid(box, keys::outline, box.getBool(keys::outline).has_value(), defaultOutline);
    storeUnlessValid(box, keys::margin, validMargin(box).has_value(), defaultMargin);
}

// The cast drops no fraction, since only whole counts from the list or the default reach it.
int numberOfPieces(const eng::Box& box) {
    return static_cast<int>(validPieceCount(box).value_or(defaultNumberOfPieces));
}
bool backHelp(const eng::Box& box) { return box.getBool(keys::backhelp).value_or(defaultBackHelp); }
bool outline(const eng::Box& box) { return box.getBool(keys::outline).value_or(defaultOutline); }
double margin(const eng::Box& box) { return validMargin(box).value_or(defaultMargin); }
// Both ends are accepted: -1815 is returned as it is, while -1816 gives the start position 100.
double puzzlePlace(const eng::Box& box) {
    return numberWithin(box, keys::puzzleplace, minPuzzlePlace, maxPuzzlePlace).value_or(startPuzzlePlace);
}
bool started(const eng::Box& box) { return box.getBool(keys::started).value_or(defaultStarted); }
bool adsActive(const eng::Box& box) { return box.getBool(keys::adsactive3).value_or(defaultAdsActive); }
double pickedAd(const eng::Box& box) { return validPickedAd(box).value_or(defaultPickedAd); }
double starCount(const eng::Box& box) { return validStarCount(box).value_or(defaultStarCount); }

}  // namespace app::settings
