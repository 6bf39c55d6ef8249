#include "text/textutil.hpp"

namespace text {

std::vector<PlacedLine> layoutCenteredLines(const std::vector<std::string>& lines, float size,
                                            std::optional<float> spacing) {
    const float pitch = spacing.value_or(size / 2) + size / 2;
    const int n = static_cast<int>(lines.size());
    std::vector<PlacedLine> placed;
    placed.reserve(lines.size());
    for (int i = 1; i <= n; ++i) {
        float y = 0;
        if (n % 2 == 0)
            y = static_cast<float>(i - 1 - n / 2) * pitch;
        else if (n >= 3)
            y = static_cast<float>(i - (n + 1) / 2) * pitch - size / 4;
        placed.push_back({lines[i - 1], 0, y});
    }
    return placed;
}

}  // namespace text
