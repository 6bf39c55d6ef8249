#pragma once
// The scenes' common way to put up a named single-line text: `words` in a font
// at a size and colour (or a whole style), centred at (x, y), in `parent`
// (none: the caller inserts it later).
#include <eng/display.hpp>
#include <eng/engine.hpp>

#include <string>

namespace scenes {

inline eng::Text* placedtext(eng::Engine& engine, eng::Group* parent, const std::string& name,
                             const std::string& words, const eng::TextStyle& style, float x, float y,
                             float alpha = 1) {
    eng::Text* text = engine.newText(parent, words, style);
    text->name = name;
    text->x = x;
    text->y = y;
    text->alpha = alpha;
    return text;
}

inline eng::Text* placedtext(eng::Engine& engine, eng::Group* parent, const std::string& name,
                             const std::string& words, const std::string& font, float size, eng::Color color, float x,
                             float y, float alpha = 1) {
    eng::TextStyle style;
    style.font = font;
    style.size = size;
    style.color = color;
    return placedtext(engine, parent, name, words, style, x, y, alpha);
}

}  // namespace scenes
