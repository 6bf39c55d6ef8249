#include "scenes/shared/textfit.hpp"

#include <algorithm>
#include <cmath>

namespace scenes {

namespace {

constexpr float kSmallest = 6;  // no text is shrunk below this size

// The local box (x0, y0)-(x1, y1) of an object through its transform to the stage.
stagebox mapped(const eng::Node& node, float x0, float y0, float x1, float y1) {
    const eng::Affine m = node.worldTransform();
    stagebox b{1e9f, 1e9f, -1e9f, -1e9f};
    for (eng::Point p : {eng::Point{x0, y0}, eng::Point{x1, y0}, eng::Point{x0, y1}, eng::Point{x1, y1}}) {
        const eng::Point q = m.apply(p);
        b.x0 = std::min(b.x0, q.x);
        b.y0 = std::min(b.y0, q.y);
        b.x1 = std::max(b.x1, q.x);
        b.y1 = std::max(b.y1, q.y);
    }
    return b;
}

// Moves a text so its box's left edge stands at `x0` on the stage.
void moveleftto(eng::Text& text, float x0) { text.x += x0 - boxof(text).x0; }

}  // namespace

stagebox boxof(const eng::Node& node) { return mapped(node, 0, 0, node.contentWidth(), node.contentHeight()); }

stagebox inkof(const eng::Text& text) {
    const eng::Bounds ink = text.inkBounds();
    return mapped(text, ink.x0, ink.y0, ink.x1, ink.y1);
}

void fitwidth(eng::Text& text, float width) {
    // Widths do not scale exactly with the size (hinting), so a few steps down,
    // then back up by quarters while it still fits: shrunk no more than it must.
    const float asked = text.style().size;
    for (int tries = 0; tries < 8; ++tries) {
        const float w = boxof(text).width();
        if (w <= width || text.style().size <= kSmallest) break;
        text.setSize(std::max(kSmallest, std::floor(text.style().size * width / w * 4) / 4));
    }
    if (boxof(text).width() > width) return;
    for (int tries = 0; tries < 8 && text.style().size < asked; ++tries) {
        const float fitted = text.style().size;
        text.setSize(std::min(asked, fitted + 0.25f));
        if (boxof(text).width() <= width) continue;
        text.setSize(fitted);
        return;
    }
}

void fitwithin(eng::Text& text, float left, float right, float top, float bottom) {
    const stagebox b = boxof(text);
    const float a = text.anchorX;
    const float at = b.x0 + a * b.width();  // stays where it is
    float room = right - left;
    if (a > 0) room = std::min(room, (at - left) / a);
    if (a < 1) room = std::min(room, (right - at) / (1 - a));
    fitwidth(text, std::max(0.f, room));
    for (int tries = 0; tries < 24 && text.style().size > kSmallest; ++tries) {
        const stagebox ink = inkof(text);
        if (ink.y0 >= top && ink.y1 <= bottom) return;
        text.setSize(std::max(kSmallest, text.style().size - 0.5f));
    }
}

void fitbeside(eng::Text& label, eng::Text& state, float left, float right, float gap) {
    stagebox l = boxof(label), s = boxof(state);
    const bool apart = l.x1 + gap <= s.x0 || s.x1 + gap <= l.x0;
    if (apart && l.x0 >= left && l.x1 <= right && s.x0 >= left && s.x1 <= right) return;
    // The state inside the room.
    if (s.x1 > right) state.x -= s.x1 - right;
    s = boxof(state);
    if (s.x0 < left) state.x += left - s.x0;
    s = boxof(state);
    // The label against it, on its own side; shrunk to the room left there.
    const bool before = (l.x0 + l.x1) / 2 < (s.x0 + s.x1) / 2;
    fitwidth(label, before ? s.x0 - gap - left : right - (s.x1 + gap));
    l = boxof(label);
    moveleftto(label, before ? s.x0 - gap - l.width() : s.x1 + gap);
}

void fitlines(const std::vector<eng::Text*>& lines, float gap) {
    auto collide = [&] {
        for (size_t i = 1; i < lines.size(); ++i)
            if (inkof(*lines[i - 1]).y1 + gap > inkof(*lines[i]).y0) return true;
        return false;
    };
    for (int tries = 0; tries < 24 && collide(); ++tries)
        for (eng::Text* t : lines)
            if (t->style().size > kSmallest) t->setSize(std::max(kSmallest, t->style().size - 0.5f));
}

void fitlines(eng::Group& lines, float gap) {
    std::vector<eng::Text*> texts;
    for (size_t i = 0; i < lines.numChildren(); ++i)
        if (auto* t = dynamic_cast<eng::Text*>(lines.child(i))) texts.push_back(t);
    fitlines(texts, gap);
}

}  // namespace scenes
