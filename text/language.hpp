#pragma once
// Which of the game's languages to show, chosen once at launch from the device's
// locale.
#include <array>
#include <string>
#include <string_view>

namespace text {

// The languages the game shows its texts in.
inline constexpr std::array<std::string_view, 17> languageCodes = {
    "en", "fr", "it", "de", "es", "pt", "zh-Hans", "zh-Hant", "ja",
    "ko", "sv", "da", "nl", "nb", "fi", "ru", "ar"};

bool isLanguageCode(std::string_view code);

// Narrows a code to one the game shows: the regional Portuguese codes become "pt",
// any code not among `languageCodes` becomes "en".
std::string verifyTextLang(std::string_view code);

// The language code for a device: its platform name ("Android", ...), its locale
// language ("zh", "pt-BR", ...) and its locale identifier ("zh_CN", "zh_Hans_CN",
// ...). Either locale value may be empty when the device reports none; the result
// is always one of `languageCodes`.
std::string chooseLanguage(std::string_view platform, std::string_view localeLanguage,
                           std::string_view localeIdentifier);

}  // namespace text
