/*
 * Stacks lines of text around a group's origin and walks a group's members. The positions are
 * computed first, without an engine, and then turned into text objects, so the layout can be
 * checked alone.
 */
#include "text/textutil.hpp"

#include <eng/engine.hpp>

namespace text {

std::vector<PlacedLine> layoutCenteredLines(const std::vector<std::string>& lines, float size,
                                            std::optional<float> spacing) {
    const float pitch = spacing.value_or(size / 2) + size / 2;
    const int n = static_cast<int>(lines.size());
    std::vector<PlacedLine> placed;
    placed.reserve(lines.size());
    for (int i = 1; i <= n; ++i) {
        float y = 0;
        // With size 20 and no spacing the pitch is 20: four lines stand at -40, -20, 0 and 20,
        // three lines at -25, -5 and 15.
        if (n % 2 == 0)
            y = static_cast<float>(i - 1 - n / 2) * pitch;
        else if (n >= 3)
            y = static_cast<float>(i - (n + 1) / 2) * pitch - size / 4;
        placed.push_back({lines[i - 1], 0, y});
    }
    return placed;
}

eng::Group* newCenteredMultilineText(eng::Engine& engine, const std::vector<std::string>& lines,
                                     const std::string& font, float size,
                                     std::optional<float> spacing, bool embossed) {
    eng::Group* group = engine.newGroup();
    eng::TextStyle style;
    style.font = font;
    style.size = size;
    style.embossed = embossed;
    for (const PlacedLine& line : layoutCenteredLines(lines, size, spacing)) {
        eng::Text* t = engine.newText(group, line.text, style);
        t->x = line.x;
        t->y = line.y;
    }
    return group;
}

void loopGroup(eng::Group& group, const std::function<void(eng::Node&)>& fn) {
    // The count is read again on each pass, so removing a member inside fn makes the next one be
    // skipped.
    for (size_t i = 0; i < group.numChildren(); ++i) fn(*group.child(i));
}

}  // namespace text
