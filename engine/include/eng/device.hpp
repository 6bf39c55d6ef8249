#pragma once
// Device services and native-style alerts.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Device {
public:
    virtual ~Device() = default;
    virtual std::string platformName() const = 0;
    virtual std::string localeLanguage() const = 0;     // e.g. "fr"
    virtual std::string localeIdentifier() const = 0;   // e.g. "fr_CA"
    virtual void openURL(const std::string& url) = 0;   // headless: recorded
    virtual void showStorePopup(const std::string& productNumber) = 0;  // recorded
    virtual void requestExit() = 0;
    virtual const std::vector<std::string>& openedURLs() const = 0;
    virtual const std::vector<std::string>& storePopups() const = 0;
    virtual bool exitRequested() const = 0;
};

// Alerts never block the game loop; they are drawn above every scene and take all
// touches while shown. The callback gets the 1-based index of the button pressed,
// or 0 when the alert was closed without a click (the back key).
class Alerts {
public:
    virtual ~Alerts() = default;
    using Callback = std::function<void(int button)>;
    virtual int show(const std::string& title, const std::string& message,
                     const std::vector<std::string>& buttons, Callback callback) = 0;
    virtual bool isShowing() const = 0;
    virtual int count() const = 0;
    virtual void closeFront() = 0;          // as the back key does
    // What an alert showed (tests read them through eng/testalerts.hpp).
    struct Shown {
        std::string title, message;
        std::vector<std::string> buttons;
    };
};

}  // namespace eng
