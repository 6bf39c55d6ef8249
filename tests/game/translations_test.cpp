// The language choice and the translation table.
#include "app/config.hpp"
#include "text/language.hpp"
#include "text/translations.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the locale table: the three arguments of chooseLanguage, in the order it takes them,
// and the code it must return.
struct LocaleCase {
    const char* platform;
    const char* language;
    const char* identifier;
    const char* expected;
};

// Rows that differ in one column show which input decides. On Android "en" with "zh_CN" still
// gives "zh-Hans", so there the identifier outranks the language. "fr-CA" gives "en" but "fr" with
// "fr_CA" gives "fr", so a French region counts only when it stands in the language itself.
// "zh_Han" is one character short of "zh_Hans" and must fall to "en".
TEST(Language, ChosenFromTheDeviceLocale) {
    const LocaleCase cases[] = {
        // Android names simplified and traditional Chinese by the identifier.
        {"Android", "zh", "zh_CN", "zh-Hans"},
        {"Android", "zh", "zh_TW", "zh-Hant"},
        {"Android", "en", "zh_CN", "zh-Hans"},
        {"Android", "zh", "zh_HK", "en"},
        {"Android", "zh", "zh_Hans_CN", "zh-Hans"},
        // Elsewhere only the script in the identifier tells them apart.
        {"iPhone OS", "zh", "zh_CN", "en"},
        {"iPhone OS", "zh", "zh_TW", "en"},
        {"iPhone OS", "zh", "zh_Hans_CN", "zh-Hans"},
        {"iPhone OS", "zh", "zh_Hant_TW", "zh-Hant"},
        {"iPhone OS", "zh", "zh_Hant", "zh-Hant"},
        {"iPhone OS", "zh-Hant", "zh_TW", "zh-Hant"},
        {"iPhone OS", "en", "en_Hans", "en"},
        // Identifiers too short to hold a script.
        {"Android", "zh", "zh", "en"},
        {"Android", "zh", "zh_", "en"},
        {"Android", "zh", "zh_Han", "en"},
        {"Android", "zh", "", "en"},
        {"WinPhone", "zh", "", "en"},
        {"Android", "", "", "en"},
        // Portuguese regions become "pt"; other regions and unknown codes "en".
        {"Android", "pt-BR", "pt_BR", "pt"},
        {"iPhone OS", "pt-PT", "pt_PT", "pt"},
        {"Android", "pt", "pt_BR", "pt"},
        {"Android", "fr-CA", "fr_CA", "en"},
        {"Android", "fr", "fr_CA", "fr"},
        {"Android", "no", "no_NO", "en"},
        {"Android", "nb", "nb_NO", "nb"},
        {"Android", "EN", "en_US", "en"},
        {"Android", "xx", "xx_XX", "en"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure. The quotes in the
    // message make an empty language or identifier visible.
    for (const LocaleCase& c : cases)
        EXPECT_EQ(text::chooseLanguage(c.platform, c.language, c.identifier), c.expected)
            << c.platform << " / \"" << c.language << "\" / \"" << c.identifier << '"';
}

TEST(Language, EverySupportedCodeIsKept) {
    for (std::string_view code : text::languageCodes) {
        // With an empty identifier the language argument alone has to carry the choice.
        EXPECT_EQ(text::chooseLanguage("Android", code, ""), code);
        // A code that is already supported passes through unchanged, so narrowing it a second time
        // does no harm.
        EXPECT_EQ(text::verifyTextLang(code), code);
    }
}

// verifyTextLang sees only a code, with no platform or identifier to help, so a bare "zh" cannot
// be resolved and becomes "en". Matching is case-sensitive: "zh-hans" falls back as well.
TEST(Language, VerifyNarrowsToShownCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"pt-PT", "pt"}, {"pt-BR", "pt"}, {"zh", "en"}, {"no", "en"},
        {"zh-hans", "en"}, {"", "en"}, {"en-GB", "en"}, {"de", "de"}};
    for (auto [in, out] : cases) EXPECT_EQ(text::verifyTextLang(in), out) << in;
}

// Every key the rating prompt, the title and the parents' section look up.
std::vector<std::string> lookedUpKeys() {
    // Kept by hand and compared with the table by count, so a key added to the table must be added
    // here too. The English text is itself the key, so each string has to match to the letter.
    return {"Enjoying Saltwillow?",
            "Please support us and encourage continued updates by rating it on the app store",
            "Rate This App",
            "Remind Me Later",
            "No, Thanks",
            "Parents",
            "Hold for 3 seconds",
            "Hold to remove notices",
            "Puzzle",
            "Settings",
            "Save",
            "Pieces",
            "Background:",
            "Outline:",
            "On",
            "Off",
            "More apps from Tamsel Brevick",
            "More art from Pelvra Quondrel",
            "Please Rate this App",
            "Visit our website for support or suggestions",
            "Produced by Tamsel Brevick",
            "Illustrated by Pelvra Quondrel",
            text::fullCreditsKey()};
}

TEST(Translations, EveryKeyHasATextInEveryCode) {
    const text::TranslationTable& table = text::translations();
    const std::vector<std::string> keys = lookedUpKeys();
    for (const std::string& key : keys) EXPECT_TRUE(table.count(key)) << key;
    // Together with the loop above, equal sizes mean the table holds no key beyond this list. A
    // key listed twice here would also break the equality.
    EXPECT_EQ(table.size(), keys.size());
    for (const auto& [key, entry] : table) {
        SCOPED_TRACE(key);
        // The right number of entries, with every code found below, rules out a stray code.
        EXPECT_EQ(entry.size(), std::size(text::tableCodes));
        for (std::string_view code : text::tableCodes) {
            auto it = entry.find(code);
            // ASSERT because the iterator is dereferenced next; a missing code therefore ends the
            // whole test, leaving later keys unchecked.
            ASSERT_NE(it, entry.end()) << code;
            EXPECT_FALSE(it->second.empty()) << code;
        }
        EXPECT_EQ(entry.at("en"), key);
    }
}

// Languages of other scripts never show the English text: a copied English text
// would be a missing translation.
TEST(Translations, OtherScriptsAreTranslated) {
    // at() throws if an entry lacks the code, which fails the test as well.
    for (const auto& [key, entry] : text::translations())
        for (const char* code : {"ru", "ja", "ko", "zh-Hans", "zh-Hant", "ar"})
            EXPECT_NE(entry.at(code), key) << key << " in " << code;
}

TEST(Translations, RatePromptAndRateButtonAreTwoEntries) {
    const text::TranslationTable& table = text::translations();
    // The two keys are close in wording, so merging them or copying one German text to the other
    // fails here.
    EXPECT_NE(text::translate(table, "Rate This App", "de"),
              text::translate(table, "Please Rate this App", "de"));
}

TEST(Translations, FullCreditsLineEndsWithTheAddressInEveryLanguage) {
    const std::string key = text::fullCreditsKey();
    EXPECT_EQ(key, "Full credits at: " + std::string(text::creditsPageAddress));
    EXPECT_TRUE(key.ends_with("/about"));
    for (const auto& [code, line] : text::translations().at(key)) {
        EXPECT_TRUE(line.ends_with(text::creditsPageAddress)) << code;
        // A line holding nothing but the address would pass the check above; being longer proves
        // that some text precedes it.
        EXPECT_GT(line.size(), text::creditsPageAddress.size()) << code;
    }
}

// The credits page is the producer's web page's "/about".
TEST(Translations, CreditsPageIsOnTheProducersSite) {
    std::string_view site = app::config::producerWebAddress;
    if (auto scheme = site.find("://"); scheme != std::string_view::npos) site.remove_prefix(scheme + 3);
    EXPECT_EQ(text::creditsPageAddress, std::string(site) + "/about");
}

TEST(Translations, LookupFallsBackToEnglish) {
    // A table with one entry that lacks French.
    const text::TranslationTable partial = {
        {"Save", {{"en", "Save"}, {"de", "Speichern"}}},
    };
    EXPECT_EQ(text::translate(partial, "Save", "de"), "Speichern");
    // The entry exists but has no French, so the English text is returned.
    EXPECT_EQ(text::translate(partial, "Save", "fr"), "Save");
    // The key itself is missing from this table, and comes back as the text.
    EXPECT_EQ(text::translate(partial, "Pieces", "de"), "Pieces");
    const text::TranslationTable& table = text::translations();
    EXPECT_EQ(text::translate(table, "Settings", "sv"), table.at("Settings").at("sv"));
    // A language code unknown to the full table is treated like a missing translation.
    EXPECT_EQ(text::translate(table, "Settings", "xx"), "Settings");
    EXPECT_EQ(text::translate(table, "Not a key", "fr"), "Not a key");
    EXPECT_EQ(text::translate(table, "Settings", "en"), "Settings");
}

}  // namespace
