/*
 * Keeps its whole state as one short string in the counter file, read and moved on by a single
 * step per check: "0", "1", "2", "3", and at "3" an alert instead of a write. The answer arrives
 * later through a callback, which stores "0" to start over or "10" to end the asking. Until one of
 * those is written, the file stays at "3" and the next check asks again.
 */
#include "app/rating.hpp"

#include "app/config.hpp"

#include <eng/device.hpp>

namespace app {

std::string rateLink(const StoreSelector& store) {
    const std::string package(config::packageIdentifier);
    if (store.googleapp) return "market://details?id=" + package;
    if (store.samsungapp) return "samsungapps://ProductDetail/" + package;
    if (store.otherapp) return {};
    if (store.windowsapp)
        return "zune:reviewapp?appid=app" + std::string(config::windowsAppIdentifier);
    if (store.nookapp) return {};
    if (store.amazonapp)
        return "http://" + std::string(config::amazonHost) + "/gp/mas/dl/android?p=" + package;
    if (store.appleapp) return std::string(config::appleRateShortLink);
    return {};
}

std::optional<std::string> readTextFile(eng::Files& files, const std::string& name) {
    auto result = files.read(name);
    switch (result.status) {
        case eng::Files::ReadStatus::Ok:
            return result.text;
        case eng::Files::ReadStatus::Missing:
            files.write(name, "0");
            return "0";
        case eng::Files::ReadStatus::Failed:
            break;
    }
    return std::nullopt;
}

void writeTextFile(eng::Files& files, const std::string& name, const std::string& text) {
    files.write(name, text);
}

void checkRatingPrompt(AppContext& ctx) {
    eng::Files& files = ctx.engine.files();
    const auto count = readTextFile(files, ratingFile);
    // An unreadable file ends the check with nothing written, so a passing read failure cannot
    // restart the count.
    if (!count) return;
    if (*count == "0") {
        writeTextFile(files, ratingFile, "1");
    } else if (*count == "1") {
        // With otherapp set, the second launch stores "10", which matches no branch here, so the
        // prompt never comes up.
        writeTextFile(files, ratingFile, ctx.store.otherapp ? "10" : "2");
    } else if (*count == "2") {
        writeTextFile(files, ratingFile, "3");
    } else if (*count == "3") {
        // The labels' order fixes the button numbers that onRatingAlert switches on, so change
        // both together. The callback holds ctx by reference, so ctx must outlive the open alert.
        ctx.engine.alerts().show(
            ctx.tr("Enjoying Saltwillow?"),
            ctx.tr("Please support us and encourage continued updates by rating it on the app store"),
            {ctx.tr("Rate This App"), ctx.tr("Remind Me Later"), ctx.tr("No, Thanks")},
            [&ctx](int button) { onRatingAlert(ctx, button); });
    }
    // "10" (never again) and anything else: nothing more is written or shown.
}

void onRatingAlert(AppContext& ctx, int button) {
    eng::Files& files = ctx.engine.files();
    switch (button) {
        case 1: {
            // Stored before the link is opened, so the answer is already written when the store
            // takes over.
            writeTextFile(files, ratingFile, "10");
            const std::string link = rateLink(ctx.store);
            if (!link.empty()) ctx.engine.device().openURL(link);
            break;
        }
        case 2:
            // Counting starts again: the next three launches store "1", "2" and "3", and the
            // fourth asks.
            writeTextFile(files, ratingFile, "0");
            break;
        case 3:
            writeTextFile(files, ratingFile, "10");
            break;
        default:
            break;  // closed without a choice
    }
}

}  // namespace app
