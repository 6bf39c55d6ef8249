#pragma once
// The banner for the maker's other games: its plate, picture, text art and
// close button, and the two hints its hold gates show. Shown (faded in at every
// build) while the settings key `adsactive3` holds, and removed for good by its
// close gate.
#include "app/context.hpp"
#include "scenes/title/fader.hpp"
#include "scenes/title/variant.hpp"

#include <eng/display.hpp>
#include <eng/engine.hpp>

namespace title {

struct testaccess;

class banner {
public:
    banner(app::AppContext& app, fader& fades, const titlevariant& variant)
        : app_(app), engine_(app.engine), fades_(fades), variant_(variant) {}
    banner(const banner&) = delete;
    banner& operator=(const banner&) = delete;

    // The four parts at alpha 0, outside any group; `shown` as read when the
    // title is built, `pickedad` for the earlier versions' art.
    void make(bool shown, int pickedad);
    // The two hints, at alpha 0, into `group`.
    void makehints(eng::Group* group);
    // Fades the four parts in over 600 ms when the banner is shown.
    void fadein();

    // While false the banner takes no touch: it is switched off, or closing.
    bool shown() const { return shown_; }
    // What a completed banner hold opens, by the store.
    void openlink();
    // What a completed close hold does: the parts and the close hint fade out
    // over 600 ms, `adsactive3` false is stored and saved.
    void remove();

    eng::Image* plate() const { return plate_; }
    eng::Image* picture() const { return picture_; }
    eng::Image* textart() const { return text_; }
    eng::Image* closebutton() const { return close_; }
    eng::Text* adhint() const { return adhint_; }
    eng::Text* removehint() const { return removehint_; }

private:
    friend struct testaccess;
    app::AppContext& app_;
    eng::Engine& engine_;
    fader& fades_;
    const titlevariant& variant_;
    bool shown_ = true;
    int pickedad_ = 0;
    eng::Image* plate_ = nullptr;
    eng::Image* picture_ = nullptr;
    eng::Image* text_ = nullptr;
    eng::Image* close_ = nullptr;
    eng::Text* adhint_ = nullptr;
    eng::Text* removehint_ = nullptr;
};

}  // namespace title
