// Device services: platform, locale, links, the store pop-up and the exit request.
#include "../services.hpp"
#include "device_impl.hpp"

#include <eng/engine.hpp>
#include <eng/events.hpp>

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace eng::detail {

// Cuts the text at the first "." or "@", turns dashes into underscores and lower-cases the
// language alone, so "PT-br.UTF-8" gives language "pt" and identifier "pt_br". Empty text, "C",
// "POSIX" or a missing language yields an empty Locale, which callers detect by its empty
// language.
Locale parseLocale(const std::string& text) {
    std::string s = text.substr(0, text.find_first_of(".@"));
    if (s.empty() || s == "C" || s == "POSIX") return {};
    for (char& c : s)
        if (c == '-') c = '_';
    std::string language = s.substr(0, s.find('_'));
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (language.empty()) return {};
    // Lower-casing keeps the length, so the rest starts at the underscore, or is empty when there
    // is no country.
    return {language, language + s.substr(language.size())};
}

namespace {

Locale systemLocale() {
    // Only the first entry, the user's most preferred locale, is considered.
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        Locale l;
        if (list[0].language) {
            std::string text = list[0].language;
            if (list[0].country) text += std::string("_") + list[0].country;
            l = parseLocale(text);
        }
        SDL_free(list);
        if (!l.language.empty()) return l;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first non-empty variable decides even when it parses to nothing: LC_ALL=C hides
        // LANG, and the caller's default applies.
        if (v && *v) return parseLocale(v);
    }
    return {};
}

}  // namespace

// With prefix "APP", the name "LOCALE" reads APP_LOCALE. Null means no prefix or an unset
// variable; the text belongs to the environment, so use it before that changes.
const char* hostVariable(const HostConfig& config, const std::string& name) {
    if (config.envPrefix.empty()) return nullptr;
    return std::getenv((config.envPrefix + "_" + name).c_str());
}

// The configuration wins, then the host variable, then the system, then en_US.
Locale chooseLocale(const HostConfig& config) {
    Locale l;
    if (!config.localeIdentifier.empty() || !config.localeLanguage.empty()) {
        // A lone language "zh-Hans" parses to the identifier "zh_Hans", while the language is put
        // back unparsed below.
        l = parseLocale(config.localeIdentifier.empty() ? config.localeLanguage : config.localeIdentifier);
        // A language given on its own is taken as it is ("zh-Hans" stays whole).
        if (!config.localeLanguage.empty()) l.language = config.localeLanguage;
        if (l.identifier.empty()) l.identifier = config.localeLanguage;
        return l;
    }
    if (const char* env = hostVariable(config, "LOCALE"); env && *env) l = parseLocale(env);
    if (l.language.empty()) l = systemLocale();
    if (l.language.empty()) l = {"en", "en_US"};
    return l;
}

namespace {

class HostDevice : public Device {
public:
    // The locale is chosen once here, so later environment changes have no effect.
    explicit HostDevice(Engine& engine) : engine_(engine), locale_(chooseLocale(engine.config())) {}

    std::string platformName() const override { return engine_.config().platformName; }
    std::string localeLanguage() const override { return locale_.language; }
    std::string localeIdentifier() const override { return locale_.identifier; }

    // The link is recorded and notified even when the desktop never receives it, so headless runs
    // can still observe it.
    void openURL(const std::string& url) override {
        urls_.push_back(url);
        engine_.notify({EventKind::UrlOpened, url});
        // Only a window host whose user asked for it hands links to the desktop.
        const char* allow = hostVariable(engine_.config(), "OPEN_URLS");
        if (!engine_.config().headless && allow && std::string(allow) == "1") SDL_OpenURL(url.c_str());
    }
    void showStorePopup(const std::string& productNumber) override {
        popups_.push_back(productNumber);
        engine_.notify({EventKind::StorePopup, productNumber});
    }
    void requestExit() override {
        exit_ = true;
        engine_.requestQuit();
    }
    const std::vector<std::string>& openedURLs() const override { return urls_; }
    const std::vector<std::string>& storePopups() const override { return popups_; }
    bool exitRequested() const override { return exit_; }

private:
    Engine& engine_;
    Locale locale_;
    std::vector<std::string> urls_, popups_;
    bool exit_ = false;
};

}  // namespace

std::unique_ptr<Device> makeDevice(Engine& engine) { return std::make_unique<HostDevice>(engine); }

}  // namespace eng::detail
