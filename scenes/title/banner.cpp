/*
 * Builds the banner's images and hints invisible, fades the images in, opens what lies behind them
 * and takes the banner down for good. `make` has to run before `fadein`, and both `make` and
 * `makehints` before `remove`, because the stored pointers go straight to the fader. `shown_`
 * carries the state: once `remove` clears it, the gates turn banner touches away.
 */
#include "scenes/title/banner.hpp"

#include "app/settings.hpp"
#include "scenes/shared/placedimage.hpp"
#include "scenes/shared/textfit.hpp"
#include "scenes/title/layout.hpp"

#include <eng/device.hpp>
#include <eng/storage.hpp>

namespace title {

void banner::make(bool shown, int pickedad) {
    using scenes::placedimage;
    shown_ = shown;
    pickedad_ = pickedad;
    // `pickedad` counts only when the variant sets `bannerbylaunch`: then 4 gives ad3pic.jpg and 5
    // gives ad1pic.jpg. Without the flag the set is ad1 whatever the number.
    const bool ad3 = variant_.bannerbylaunch && pickedad < 5;
    const std::string set = ad3 ? "ad3" : "ad1";
    plate_ = placedimage(engine_, nullptr, "bannerplate", "plain-banner.png", 270, 75, 198, 275, 1, 0);
    plate_->yScale = 1.1f;
    picture_ = placedimage(engine_, nullptr, "bannerpicture", set + "pic.jpg", 170, 144, 198 + 55, 275, 0.5f, 0);
    text_ = placedimage(engine_, nullptr, "bannertext", set + "-" + app_.language + ".png", 365, 163, 198 - 3,
                        275 - 5, 0.75f, 0);
    text_->tint = {0, 0.471f, 0, 1};
    close_ = placedimage(engine_, nullptr, "closebutton", "cancelbutton.png", 37, 37, 198 - 124, 275 - 33, 0.6f, 0);
}

void banner::makehints(eng::Group* group) {
    const eng::Color grey{0.275f, 0.275f, 0.275f, 1};
    adhint_ = titletext(engine_, "adhint", app_.tr("Hold for 3 seconds"), "system", 12, grey, 253, 311, 0);
    removehint_ = titletext(engine_, "removehint", app_.tr("Hold to remove notices"), "system", 12, grey, 150, 311, 0);
    for (eng::Text* hint : {adhint_, removehint_})
        scenes::fitwithin(*hint, kStageMargin, kStageRight - kStageMargin, kStageMargin, kStageBottom - kStageMargin);
    group->insert(adhint_);
    group->insert(removehint_);
}

void banner::fadein() {
    if (!shown_) return;
    for (eng::Node* o : {static_cast<eng::Node*>(picture_), static_cast<eng::Node*>(text_),
                         static_cast<eng::Node*>(plate_), static_cast<eng::Node*>(close_)})
        fades_.fade(o, 1, 600);
}

void banner::openlink() {
    const bannertarget target = bannerlink(app_.store, variant_.links, pickedad_);
    eng::Device& device = engine_.device();
    // The two fields are handled independently, and an empty one is skipped.
    if (!target.url.empty()) device.openURL(target.url);
    if (!target.storepopup.empty()) device.showStorePopup(target.storepopup);
}

void banner::remove() {
    for (eng::Node* o : {static_cast<eng::Node*>(picture_), static_cast<eng::Node*>(text_),
                         static_cast<eng::Node*>(plate_), static_cast<eng::Node*>(close_),
                         static_cast<eng::Node*>(removehint_)})
        fades_.fade(o, 0, 600);
    eng::Box& box = app_.settings();
    box.set(app::settings::keys::adsactive3, false);
    box.save();
    // Cleared at once, while the parts still need 600 ms to fade, so a touch during the fade
    // starts no new hold.
    shown_ = false;
}

}  // namespace title
