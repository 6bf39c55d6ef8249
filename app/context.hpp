#pragma once
// The app-wide state that start-up sets and every scene reads: one object per
// running game, handed to each scene (no C++ globals, so one process can run
// many games).
#include <eng/audio.hpp>
#include <eng/engine.hpp>
#include <eng/storage.hpp>

#include "app/settings.hpp"
#include "text/translations.hpp"

#include <random>
#include <string>
#include <string_view>

namespace app {

// The store this build serves; exactly one flag is true.
struct StoreSelector {
    bool googleapp = false;
    bool amazonapp = false;
    bool nookapp = false;
    bool samsungapp = false;
    bool appleapp = false;
    bool windowsapp = false;
    bool otherapp = false;
    // Every store but Apple's leaves the back key to the game.
    bool handlesBackKey() const {
        return amazonapp || nookapp || googleapp || otherapp || samsungapp || windowsapp;
    }
};

struct AppContext {
    explicit AppContext(eng::Engine& e) : engine(e) {}
    eng::Engine& engine;

    const text::TranslationTable* translations = nullptr;  // set at start-up
    std::string language = "en";  // one of the seventeen shown codes
    std::string theLang = "en";   // a copy of language; nothing reads it
    StoreSelector store;
    bool googleplus = false;
    float textfactor = 5;         // content units added to the y of several texts
    bool switchscene = false;     // raised for 350 ms by the back key outside the title

    static constexpr int musicchannel = 11;
    eng::SoundRef backgroundMusic;  // "ocean.mp3" as a stream
    int playBackgroundMusic = 0;    // the channel the music was last started on

    // The one random generator of the game, seeded from the clock at start-up.
    std::mt19937 random;

    // The text of an English message in the chosen language (English when the
    // table has none).
    std::string tr(std::string_view english) const {
        return translations ? text::translate(*translations, english, language)
                            : std::string(english);
    }

    // The settings box "settings".
    eng::Box& settings() { return engine.storage().open(settings::boxName); }
};

}  // namespace app
