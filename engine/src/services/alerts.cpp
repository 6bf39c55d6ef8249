// Native-style alerts, drawn by the engine above every scene. They never block:
// show() returns at once and the scene goes on; the answer comes as its own event
// through Engine::post, in the scope that showed the alert.
#include "../services.hpp"
#include "alerts_impl.hpp"

#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/render.hpp>
#include <eng/testalerts.hpp>

#include <algorithm>
#include <sstream>

namespace eng::detail {
namespace {

constexpr float kPanelWidth = 300;
constexpr float kPad = 14;
constexpr float kTitleSize = 17;
constexpr float kMessageSize = 13;
constexpr float kButtonSize = 14;
constexpr float kButtonHeight = 38;
constexpr float kLineGap = 3;
constexpr float kButtonMargin = 10;  // room a label leaves in its button
constexpr Color kDim{0, 0, 0, 0.45f};
constexpr Color kPanel{0.98f, 0.98f, 0.98f, 1};
constexpr Color kRule{0.78f, 0.78f, 0.8f, 1};
constexpr Color kPressed{0.86f, 0.88f, 0.92f, 1};
constexpr Color kTitleColor{0.1f, 0.1f, 0.1f, 1};
constexpr Color kMessageColor{0.25f, 0.25f, 0.25f, 1};
constexpr Color kButtonColor{0.0f, 0.42f, 0.75f, 1};

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

// One alert on show: its texts as display objects laid out in stage units.
struct Alert {
    int id = 0;
    Alerts::Shown text;
    Alerts::Callback callback;
    ScopeId scope = kAppScope;
    Box panel;
    std::vector<Box> buttons;
    std::vector<std::unique_ptr<Node>> labels;
    int pressed = 0;  // the button a touch went down on, 1-based
    bool stacked = false;  // buttons one under the other
};

class EngineAlerts : public Alerts {
public:
    explicit EngineAlerts(Engine& engine) : engine_(engine) {}

    int show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
             Callback callback) override {
        auto a = std::make_unique<Alert>();
        a->id = ++nextId_;
        a->text = {title, message, buttons};
        if (a->text.buttons.empty()) a->text.buttons.push_back("OK");  // an alert can always be answered
        if (a->text.buttons.size() > 3) a->text.buttons.resize(3);
        a->callback = std::move(callback);
        a->scope = engine_.currentScope();
        layout(*a);
        shown_.push_back(a->text);
        stack_.push_back(std::move(a));
        // Every touch is the alert's while it shows: one still down is taken
        // from the scene.
        engine_.cancelTouch();
        return stack_.back()->id;
    }

    bool isShowing() const override { return !stack_.empty(); }
    int count() const override { return static_cast<int>(stack_.size()); }
    void closeFront() override { answer(0); }
    void press(int button) {
        if (!stack_.empty() && button >= 1 && button <= static_cast<int>(stack_.back()->buttons.size()))
            answer(button);
    }
    const std::vector<Shown>& shown() const { return shown_; }

    Point buttonCentre(int button) const {
        if (stack_.empty() || button < 1 || button > static_cast<int>(stack_.back()->buttons.size()))
            return {-1, -1};
        const Box& b = stack_.back()->buttons[static_cast<size_t>(button - 1)];
        return {b.x + b.w / 2, b.y + b.h / 2};
    }

    void draw(RenderContext& rc) {
        if (stack_.empty()) return;
        const Affine& stage = rc.stageTransform();
        // Dim everything, letterbox margins included.
        const float sw = engine_.config().stageWidth, sh = engine_.config().stageHeight;
        rc.fillRect(-sw, -sh, 3 * sw, 3 * sh, stage, kDim);
        Alert& a = *stack_.back();
        const Box& p = a.panel;
        rc.fillRect(p.x, p.y, p.w, p.h, stage, kPanel);
        for (size_t i = 0; i < a.buttons.size(); ++i) {
            const Box& b = a.buttons[i];
            if (a.pressed == static_cast<int>(i) + 1) rc.fillRect(b.x, b.y, b.w, b.h, stage, kPressed);
            // A rule above each button, and between buttons side by side.
            if (a.stacked || i == 0) rc.fillRect(b.x, b.y, b.w, 1, stage, kRule);
            if (!a.stacked && i > 0) rc.fillRect(b.x, b.y, 1, b.h, stage, kRule);
        }
        for (auto& label : a.labels) label->draw(rc, stage, 1);
    }

    bool touch(TouchEvent& event) {
        if (stack_.empty()) return false;
        Alert& a = *stack_.back();
        int under = 0;
        for (size_t i = 0; i < a.buttons.size(); ++i)
            if (a.buttons[i].contains(event.x, event.y)) under = static_cast<int>(i) + 1;
        switch (event.phase) {
        case TouchPhase::Began: a.pressed = under; break;
        case TouchPhase::Moved: break;
        case TouchPhase::Ended:
            // A button acts when the touch went down and came up on it.
            if (a.pressed != 0 && a.pressed == under) {
                answer(under);
                return true;
            }
            a.pressed = 0;
            break;
        case TouchPhase::Cancelled: a.pressed = 0; break;
        }
        return true;  // every touch is the alert's while it shows
    }

private:
    Engine& engine_;
    int nextId_ = 0;
    std::vector<std::unique_ptr<Alert>> stack_;  // back() is the front alert
    std::vector<Shown> shown_;

    void answer(int button) {
        if (stack_.empty()) return;
        std::unique_ptr<Alert> a = std::move(stack_.back());
        stack_.pop_back();
        if (a->callback) engine_.post(a->scope, [cb = std::move(a->callback), button] { cb(button); });
    }

    Text* label(Alert& a, const std::string& text, float size, Color color, float cx, float top) {
        TextStyle style;
        style.size = size;
        style.color = color;
        auto t = std::make_unique<Text>(engine_, text, style);
        t->x = cx;
        t->y = top + t->contentHeight() / 2;
        Text* raw = t.get();
        a.labels.push_back(std::move(t));
        return raw;
    }

    // Breaks text into lines no wider than width (at spaces; a word longer than a
    // line stands alone). Explicit line ends are kept.
    std::vector<std::string> wrap(const std::string& text, float size, float width) {
        TextStyle style;
        style.size = size;
        Text probe(engine_, "", style);
        std::vector<std::string> lines;
        std::istringstream paragraphs(text);
        std::string paragraph;
        while (std::getline(paragraphs, paragraph)) {
            std::istringstream words(paragraph);
            std::string word, line;
            while (words >> word) {
                std::string candidate = line.empty() ? word : line + " " + word;
                probe.setText(candidate);
                if (!line.empty() && probe.contentWidth() > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
            }
            lines.push_back(line);
        }
        return lines;
    }

    void layout(Alert& a) {
        const float cx = engine_.config().stageWidth / 2;
        float y = 0;  // laid out from 0, moved to the centre below
        if (!a.text.title.empty()) {
            y += kPad;
            Text* t = label(a, a.text.title, kTitleSize, kTitleColor, cx, y);
            y += t->contentHeight();
        }
        if (!a.text.message.empty()) {
            y += kPad * 0.6f;
            for (const std::string& line : wrap(a.text.message, kMessageSize, kPanelWidth - 2 * kPad)) {
                Text* t = label(a, line.empty() ? " " : line, kMessageSize, kMessageColor, cx, y);
                y += t->contentHeight() + kLineGap;
            }
        }
        y += kPad;
        // Buttons side by side when every label fits its share of the width,
        // otherwise one under the other across the whole panel.
        const size_t n = a.text.buttons.size();
        const float share = kPanelWidth / static_cast<float>(n);
        std::vector<Text*> labels;
        bool fits = true;
        for (const std::string& b : a.text.buttons) {
            labels.push_back(label(a, b, kButtonSize, kButtonColor, 0, 0));
            fits = fits && labels.back()->contentWidth() <= share - kButtonMargin;
        }
        const float rowTop = y;
        const float height = y + kButtonHeight * static_cast<float>(fits ? 1 : n);
        const float top = std::max(4.0f, (engine_.config().stageHeight - height) / 2);
        const float left = cx - kPanelWidth / 2;
        for (auto& l : a.labels) l->y += top;
        a.panel = {left, top, kPanelWidth, height};
        for (size_t i = 0; i < n; ++i) {
            const float fi = static_cast<float>(i);
            Box b = fits ? Box{left + share * fi, top + rowTop, share, kButtonHeight}
                         : Box{left, top + rowTop + kButtonHeight * fi, kPanelWidth, kButtonHeight};
            a.buttons.push_back(b);
            labels[i]->x = b.x + b.w / 2;
            labels[i]->y = b.y + b.h / 2;
        }
        a.stacked = !fits;
    }
};

}  // namespace

std::unique_ptr<Alerts> makeAlerts(Engine& engine) { return std::make_unique<EngineAlerts>(engine); }

}  // namespace eng::detail

namespace eng::testalerts {

void press(Engine& engine, int button) { static_cast<detail::EngineAlerts&>(engine.alerts()).press(button); }

const std::vector<Alerts::Shown>& shown(Engine& engine) {
    return static_cast<detail::EngineAlerts&>(engine.alerts()).shown();
}

}  // namespace eng::testalerts

namespace eng::detail {

Point alertButtonCentre(const Alerts& alerts, int button) {
    return static_cast<const EngineAlerts&>(alerts).buttonCentre(button);
}

void drawAlerts(Alerts& alerts, RenderContext& rc) { static_cast<EngineAlerts&>(alerts).draw(rc); }

bool alertsTouch(Alerts& alerts, TouchEvent& event) { return static_cast<EngineAlerts&>(alerts).touch(event); }

bool alertsKey(Alerts& alerts, const KeyEvent& event) {
    if (!alerts.isShowing() || event.keyName != "back") return false;
    if (event.phase == KeyPhase::Down) alerts.closeFront();
    return true;
}

}  // namespace eng::detail
