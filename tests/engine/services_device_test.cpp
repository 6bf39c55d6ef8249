// Device services: where the locale comes from, and the recorded links, store
// pop-ups and exit request.
#include "../../engine/src/services/device_impl.hpp"
#include "support/engine_fixture.hpp"

#include <eng/device.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using enginetest::HeadlessEngine;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value removes the variable for the scope, so a test can shut out whatever the machine
    // running it has set.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the environment changes, since the pointer getenv returns
        // may go stale at the next setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // Restoring in the destructor also covers a test that leaves early on a failed ASSERT.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty means the variable was not set at all, which differs from set to an empty text, and
    // the destructor restores the two differently.
    std::optional<std::string> old_;
};

}  // namespace

TEST(ServicesDevice, LocaleTextsBecomeLanguageAndIdentifier) {
    struct Case {
        const char* text;
        const char* language;
        const char* identifier;
    };
    // The encoding after the dot and the modifier after the @ are cut, and hyphens become
    // underscores. Only the language part is lowercased: PT_br gives pt_br, its region left as
    // written. C, POSIX and a text with no language give two empty strings.
    const Case cases[] = {
        {"fr_CA.UTF-8", "fr", "fr_CA"},
        {"fr-CA", "fr", "fr_CA"},
        {"zh_CN", "zh", "zh_CN"},
        {"zh-Hans-CN", "zh", "zh_Hans_CN"},  // the script stays at characters 4 to 7
        {"de", "de", "de"},
        {"sv_SE@euro", "sv", "sv_SE"},
        {"PT_br", "pt", "pt_br"},
        {"C", "", ""},
        {"POSIX", "", ""},
        {"C.UTF-8", "", ""},
        {"", "", ""},
        {"_US", "", ""},
    };
    for (const auto& c : cases) {
        auto l = eng::detail::parseLocale(c.text);
        EXPECT_EQ(l.language, c.language) << c.text;
        EXPECT_EQ(l.identifier, c.identifier) << c.text;
    }
}

TEST(ServicesDevice, TheConfigurationThenTheEnvironmentThenTheSystemDecide) {
    eng::HostConfig config;
    config.envPrefix = "ENGTEST";
    {
        // Set for the whole block, so the first two results show the configuration winning over a
        // variable that is present.
        ScopedEnv env("ENGTEST_LOCALE", "ja_JP");
        config.localeIdentifier = "zh_TW";
        auto l = eng::detail::chooseLocale(config);
        EXPECT_EQ(l.language, "zh");
        EXPECT_EQ(l.identifier, "zh_TW");

        config.localeIdentifier.clear();
        config.localeLanguage = "zh-Hant";  // a language given alone is kept whole
        l = eng::detail::chooseLocale(config);
        EXPECT_EQ(l.language, "zh-Hant");
        EXPECT_EQ(l.identifier, "zh_Hant");

        // With both configuration fields empty the variable decides at last. They stay empty for
        // the blocks below, which reuse config.
        config.localeLanguage.clear();
        l = eng::detail::chooseLocale(config);
        EXPECT_EQ(l.language, "ja");
        EXPECT_EQ(l.identifier, "ja_JP");
    }
    {
        // The host's own variable has to be out of the way here, or it would decide before the
        // system's locale is looked at.
        ScopedEnv env("ENGTEST_LOCALE", nullptr);
        ScopedEnv all("LC_ALL", "nb_NO.UTF-8");
        ScopedEnv lang("LANG", "nb_NO.UTF-8");
        ScopedEnv language("LANGUAGE", nullptr);
        auto l = eng::detail::chooseLocale(config);
        EXPECT_EQ(l.language, "nb");
        EXPECT_EQ(l.identifier, "nb_NO");
    }
    {
        // C parses to nothing, so with each of these variables at C or unset the fallback en_US is
        // what remains.
        ScopedEnv env("ENGTEST_LOCALE", nullptr);
        ScopedEnv all("LC_ALL", "C");
        ScopedEnv messages("LC_MESSAGES", nullptr);
        ScopedEnv lang("LANG", "C");
        ScopedEnv language("LANGUAGE", nullptr);
        auto l = eng::detail::chooseLocale(config);
        EXPECT_EQ(l.language, "en") << "no locale at all reads as English";
        EXPECT_EQ(l.identifier, "en_US");
    }
}

TEST(ServicesDevice, AHostWithoutAPrefixReadsNoVariable) {
    ScopedEnv env("ENGTEST_LOCALE", "ja_JP");
    ScopedEnv all("LC_ALL", "nb_NO.UTF-8");
    eng::HostConfig config;
    // The name is built as prefix, underscore, LOCALE. Without a prefix the lookup gives null even
    // though ENGTEST_LOCALE is set.
    EXPECT_EQ(eng::detail::hostVariable(config, "LOCALE"), nullptr);
    config.envPrefix = "ENGTEST";
    ASSERT_NE(eng::detail::hostVariable(config, "LOCALE"), nullptr);
    EXPECT_STREQ(eng::detail::hostVariable(config, "LOCALE"), "ja_JP");
    // OTHERHOST_LOCALE is the name looked up now, so the ja_JP still set under the first prefix
    // must not show through.
    config.envPrefix = "OTHERHOST";
    EXPECT_NE(eng::detail::chooseLocale(config).language, "ja") << "another host's variable is not read";
}

TEST(ServicesDevice, LinksPopupsAndExitAreRecorded) {
    HeadlessEngine host([](eng::HostConfig& c) {
        c.platformName = "Android";
        // With the language left empty, it is derived from the identifier: fr_CA gives fr.
        c.localeLanguage = "";
        c.localeIdentifier = "fr_CA";
    });
    eng::Device& device = host->device();
    EXPECT_EQ(device.platformName(), "Android");
    EXPECT_EQ(device.localeLanguage(), "fr");
    EXPECT_EQ(device.localeIdentifier(), "fr_CA");
    device.openURL("market://details?id=com.example.game");
    device.openURL("http://example.com/a b");  // as given
    device.showStorePopup("2940043");
    EXPECT_EQ(device.openedURLs(),
              (std::vector<std::string>{"market://details?id=com.example.game", "http://example.com/a b"}));
    EXPECT_EQ(device.storePopups(), std::vector<std::string>{"2940043"});
    EXPECT_FALSE(device.exitRequested());
    EXPECT_FALSE(host->quitRequested());
    // One request has to show in both places, on the device and on the engine.
    device.requestExit();
    EXPECT_TRUE(device.exitRequested());
    EXPECT_TRUE(host->quitRequested());
}
