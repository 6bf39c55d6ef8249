#pragma once
// Several lines of text stacked in one group, each centred horizontally on the
// group's origin.
#include <eng/display.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace text {

struct PlacedLine {
    std::string text;
    float x = 0;  // centre of the line
    float y = 0;
};

// Where the lines of a centred block stand, top line first. The pitch between lines
// is `spacing` + `size` / 2, `spacing` being `size` / 2 when not given: one line
// stands at 0; an even count puts its middle pair at -pitch and 0; an odd count
// centres its middle line at -size / 4.
std::vector<PlacedLine> layoutCenteredLines(const std::vector<std::string>& lines, float size,
                                            std::optional<float> spacing = std::nullopt);

// A new group on the stage holding one text object per line (embossed when asked),
// in line order, each centred at x 0 and at its y from `layoutCenteredLines`.
eng::Group* newCenteredMultilineText(eng::Engine& engine, const std::vector<std::string>& lines,
                                     const std::string& font, float size,
                                     std::optional<float> spacing = std::nullopt,
                                     bool embossed = false);

// Calls `fn` with each member of `group`, from the first (backmost) to the last.
void loopGroup(eng::Group& group, const std::function<void(eng::Node&)>& fn);

}  // namespace text
