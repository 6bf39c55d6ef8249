#pragma once
// The parents' section's links: the rate button, the web text, the two texts
// of the maker's other apps and of the illustrator, and the six pictures of
// the maker's other games. Each answers with the section's button press and
// opens what its store build opens; which of them take a press at all is the
// store's table.
#include "app/context.hpp"
#include "scenes/credits2/links.hpp"
#include "scenes/shared/slots.hpp"

#include <eng/audio.hpp>
#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>

#include <array>
#include <functional>

namespace credits2 {

// The section's button press: began dims the object to 0.5, arms it, takes the
// touch focus and plays `sound`; a move while armed dims it inside and
// brightens it outside; a release while armed disarms it and brightens it,
// inside or out, and inside runs `action` (an object that `staysdimmed` keeps
// 0.5 then); a cancel disarms it and brightens it. "Inside" is the object's
// unscaled box, edges included.
bool sectionpress(eng::Engine& engine, const eng::SoundRef& sound, eng::Node& object, bool& active,
                  const eng::TouchEvent& event, const std::function<void()>& action, bool staysdimmed = false);

class linkbuttons {
public:
    struct objects {
        eng::Node* ratebutton = nullptr;
        eng::Node* webbutton = nullptr;
        eng::Node* moretamsel = nullptr;
        eng::Node* textObject3 = nullptr;
        std::array<eng::Node*, kPictures> tamsel{};
    };

    // `sound` is the scene's button sound, read at every press (empty once disposed).
    linkbuttons(eng::Engine& engine, const app::StoreSelector& store, creditlinks links, const eng::SoundRef& sound)
        : engine_(engine), store_(store), links_(std::move(links)), sound_(sound) {}
    linkbuttons(const linkbuttons&) = delete;
    linkbuttons& operator=(const linkbuttons&) = delete;

    // Readies the handlers of the store's table for the objects, in the
    // scene's set of hooks, which its teardown releases.
    void set(scenes::hookset& hooks, const objects& o);
    // Attaches them: the rate link (not on other-store builds), the web link,
    // then on Nook builds the six pictures' and the two texts' handlers, on
    // other-store builds the two texts' pop-in handlers, elsewhere their links.
    void attach();

private:
    using touchslot = scenes::touchslot;
    // Nook and other-store builds show the pictures in place of the listing.
    bool picturesinstead() const { return store_.nookapp || store_.otherapp; }
    void open(const std::string& url);
    void showpictures();
    eng::TouchHandler handler(eng::Node* object, bool& active, std::function<void()> action);
    void set(scenes::hookset& hooks, touchslot& slot, eng::Node* object, bool& active, std::function<void()> action);

    eng::Engine& engine_;
    const app::StoreSelector store_;
    const creditlinks links_;
    const eng::SoundRef& sound_;
    objects o_;

    touchslot ratelink_, weblink_, appslink_, appslink2_;
    std::array<touchslot, kPictures> tamseltouched_;
    bool rateactive_ = false, webactive_ = false, appsactive_ = false, apps2active_ = false;
    std::array<bool, kPictures> tamselactive_{};
};

}  // namespace credits2
