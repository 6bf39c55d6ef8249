#pragma once
// Texts fitted to the places the scenes give them. The places and sizes are the
// scenes' own; the fonts are ours, so a text that would overflow its place in
// our fonts is fitted there: shrunk on its one line, or moved against the text
// it stands beside, never sent elsewhere.
#include <eng/display.hpp>
#include <eng/engine.hpp>

#include <vector>

namespace scenes {

// A box on the stage: x0 <= x1, y0 <= y1.
struct stagebox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    bool overlaps(const stagebox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool within(const stagebox& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

// The object's content box on the stage.
stagebox boxof(const eng::Node& node);
// Where a text's letters are drawn on the stage (its content box less the
// empty room the font leaves around them).
stagebox inkof(const eng::Text& text);

// Shrinks a one-line text until its box is no wider than `width` stage units,
// by no more than it must (to a quarter of a size).
void fitwidth(eng::Text& text, float width);
// Shrinks a one-line text, about the point it is placed by, until its box lies
// between `left` and `right` on the stage and its letters between `top` and
// `bottom`.
void fitwithin(eng::Text& text, float left, float right, float top = -1e9f, float bottom = 1e9f);

// A label and the state beside it on one line (such as "Outline:" and "On"),
// both kept in [left, right] on the stage. Where they collide or leave that
// room, the state keeps its place (moved inside the room if it must) and the
// label's end is set against it, `gap` apart, on the side the label stands;
// a label that then leaves the room is shrunk until it fits. Texts that fit
// stay as they are.
void fitbeside(eng::Text& label, eng::Text& state, float left, float right, float gap);

// Lines stacked top to bottom, each keeping its place: where the letters of
// one line reach into the next, every line is shrunk alike until they do not.
void fitlines(const std::vector<eng::Text*>& lines, float gap);
// The same for the texts of a group, in the group's order.
void fitlines(eng::Group& lines, float gap);

}  // namespace scenes
