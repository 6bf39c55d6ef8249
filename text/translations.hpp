#pragma once
// The translation table: every text the game shows in words, keyed by its English
// text, in each of the game's languages.
#include <map>
#include <string>
#include <string_view>

namespace text {

// Language code -> text. Each entry holds the seventeen shown codes and "pt-PT"
// (kept in the table though never chosen); its "en" text is the key itself.
using Translation = std::map<std::string, std::string, std::less<>>;
// English text -> its translations.
using TranslationTable = std::map<std::string, Translation, std::less<>>;

// Every code an entry holds, in table order.
inline constexpr std::string_view tableCodes[] = {
    "en", "es", "fr", "it", "ru", "ja", "ko", "zh-Hant", "zh-Hans",
    "de", "sv", "nb", "fi", "da", "pt", "pt-PT", "ar", "nl"};

// The makers' credits page, as the parents' section shows it.
inline constexpr std::string_view creditsPageAddress = "www.tamselbrevick.com/about";

// The key of the parents' section's full-credits line: "Full credits at: " and the
// credits page address.
std::string fullCreditsKey();

// The game's one translation table; constant after it is first built.
const TranslationTable& translations();

// The text of `english` in `language`. Falls back to the English text when the
// table has no entry for it or the entry has no text in that language.
std::string translate(const TranslationTable& table, std::string_view english,
                      std::string_view language);

}  // namespace text
