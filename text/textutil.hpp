#pragma once
// Several lines of text stacked in one group, each centred horizontally on the
// group's origin.
#include <optional>
#include <string>
#include <vector>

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

}  // namespace text
