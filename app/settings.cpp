#include "app/settings.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app::settings {
namespace {

std::optional<double> finiteNumber(const eng::Box& box, const char* key) {
    auto v = box.getNumber(key);
    if (v && std::isfinite(*v)) return v;
    return std::nullopt;
}

std::optional<double> validPieceCount(const eng::Box& box) {
    auto v = box.getNumber("numberofpieces");
    if (v && isPieceCount(*v)) return v;
    return std::nullopt;
}

std::optional<double> validMargin(const eng::Box& box) {
    auto v = finiteNumber(box, "margin");
    if (v && *v > 0) return v;
    return std::nullopt;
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
    storeUnlessValid(box, "starcount", finiteNumber(box, "starcount").has_value(), defaultStarCount);
    storeUnlessValid(box, "pickedad", finiteNumber(box, "pickedad").has_value(), defaultPickedAd);
    box.set("puzzleplace", startPuzzlePlace);
    box.set("started", true);
    storeUnlessValid(box, "adsactive3", box.getBool("adsactive3").has_value(), defaultAdsActive);
    const double picked = pickedAd(box);
    if (picked < pickedAdLimit) box.set("pickedad", picked + 1);
    storeUnlessValid(box, "numberofpieces", validPieceCount(box).has_value(),
                     static_cast<double>(defaultNumberOfPieces));
    storeUnlessValid(box, "backhelp", box.getBool("backhelp").has_value(), defaultBackHelp);
    storeUnlessValid(box, "outline", box.getBool("outline").has_value(), defaultOutline);
    storeUnlessValid(box, "margin", validMargin(box).has_value(), defaultMargin);
    box.save();
}

int numberOfPieces(const eng::Box& box) {
    return static_cast<int>(validPieceCount(box).value_or(defaultNumberOfPieces));
}
bool backHelp(const eng::Box& box) { return box.getBool("backhelp").value_or(defaultBackHelp); }
bool outline(const eng::Box& box) { return box.getBool("outline").value_or(defaultOutline); }
double margin(const eng::Box& box) { return validMargin(box).value_or(defaultMargin); }
double puzzlePlace(const eng::Box& box) {
    return finiteNumber(box, "puzzleplace").value_or(startPuzzlePlace);
}
bool started(const eng::Box& box) { return box.getBool("started").value_or(defaultStarted); }
bool adsActive(const eng::Box& box) { return box.getBool("adsactive3").value_or(defaultAdsActive); }
double pickedAd(const eng::Box& box) { return finiteNumber(box, "pickedad").value_or(defaultPickedAd); }
double starCount(const eng::Box& box) {
    return finiteNumber(box, "starcount").value_or(defaultStarCount);
}

}  // namespace app::settings
