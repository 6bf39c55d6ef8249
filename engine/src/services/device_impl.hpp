#pragma once
// The locale the device reports, worked out from the configuration, the
// environment and the system (internal; tests call these directly).
#include <string>

namespace eng {
struct HostConfig;
}

namespace eng::detail {

struct Locale {
    std::string language;    // "fr"; "" when unknown
    std::string identifier;  // "fr_CA", "zh_Hans_CN"; "" when unknown
};

// "fr_CA.UTF-8", "fr-CA", "zh-Hans-CN", "de" -> language and identifier with '_'
// between the parts. "", "C" and "POSIX" say nothing.
Locale parseLocale(const std::string& text);

// The environment variable <envPrefix>_<name> of the host configuration, or null
// (also when the configuration names no prefix).
const char* hostVariable(const HostConfig& config, const std::string& name);

// The configuration's overrides, else <envPrefix>_LOCALE, else the system's preferred
// locale, else LANG; "en" / "en_US" when none says anything.
Locale chooseLocale(const HostConfig& config);

}  // namespace eng::detail
