#pragma once
// The title's tables: what changes with the language, with the banner and
// with the store (places, font sizes, the banner's link).
#include "app/context.hpp"
#include "scenes/title/variant.hpp"

#include <eng/display.hpp>
#include <eng/engine.hpp>

#include <string>

namespace title {

// One text of the settings panel: its x and font size.
struct panelcell {
    float x = 0;
    float size = 22;
};

// The six texts of the settings panel, all at y 220.
struct panelrow {
    panelcell countlabel, pieceslabel, backgroundlabel, backhelpstate, outlinelabel, outlinestate;
};
inline constexpr float panelty = 220;

// The panel's texts in a language ("en"'s row for a code the table lacks).
const panelrow& panellayout(const std::string& language);

// The parents' label: the image "parents-button-en.png" in English, else the
// translated word in this font size.
bool parentslabelisimage(const std::string& language);
float parentslabelsize(const std::string& language);
// x of the parents' hint from the circle's centre.
float parentshintdx(const std::string& language);
// How far below the settings button the two-line settings label stands, and
// the size its lines are set to.
float settingslabeldy(const std::string& language);
float settingslabelsize(const std::string& language);
float savelabelsize(const std::string& language);

// Where the buttons stand when the title is built.
struct buttonplaces {
    float parentsx = 185, parentsy = 278;
    float settingsx = 320, settingsy = 270;
};
buttonplaces buttonplacesfor(bool bannershown);
// The stage's right and bottom edges; texts keep `kStageMargin` inside them.
inline constexpr float kStageRight = 480, kStageBottom = 320;
inline constexpr float kStageMargin = 3;
// On the build for another store the settings controls stand at this x.
inline constexpr float otherstoresettingsx = 240;

// What the banner's completed hold opens: a link, a store pop-up, or nothing.
struct bannertarget {
    std::string url;
    std::string storepopup;  // product number
};
bannertarget bannerlink(const app::StoreSelector& store, bannerlinks links, int pickedad);

// A named single-line text of the title at (x, y): centred there, or with its
// left edge there.
eng::Text* titletext(eng::Engine& engine, const std::string& name, const std::string& words, const std::string& font,
                     float size, eng::Color color, float x, float y, float alpha = 1,
                     eng::TextAlign align = eng::TextAlign::Center);

}  // namespace title
