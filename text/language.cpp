#include "text/language.hpp"

#include <algorithm>

namespace text {

bool isLanguageCode(std::string_view code) {
    return std::find(languageCodes.begin(), languageCodes.end(), code) != languageCodes.end();
}

std::string verifyTextLang(std::string_view code) {
    if (code == "pt-PT" || code == "pt-BR") return "pt";
    if (!isLanguageCode(code)) return "en";
    return std::string(code);
}

std::string chooseLanguage(std::string_view platform, std::string_view localeLanguage,
                           std::string_view localeIdentifier) {
    std::string_view code = localeLanguage;
    if (platform == "Android") {
        if (localeIdentifier == "zh_CN")
            code = "zh-Hans";
        else if (localeIdentifier == "zh_TW")
            code = "zh-Hant";
    }
    // Chinese with the script in the identifier ("zh_Hans_CN"): characters 4 to 7.
    // A shorter identifier ("zh", "zh_HK", or none) holds no script and leaves "zh",
    // which no text exists for.
    if (code == "zh" && localeIdentifier.size() >= 3) {
        const std::string_view script = localeIdentifier.substr(3, 4);
        if (script == "Hans")
            code = "zh-Hans";
        else if (script == "Hant")
            code = "zh-Hant";
    }
    return verifyTextLang(code);
}

}  // namespace text
