#pragma once
// How one image file is cut into numbered frames (frame numbers start at 1).
#include <map>
#include <string>
#include <vector>

namespace eng {

struct SheetFrame {
    int x = 0, y = 0, width = 0, height = 0;
    // Trimmed sprite art: the rectangle stands at (sourceX, sourceY) inside a
    // source box of sourceWidth x sourceHeight, which is the size the frame shows at.
    bool trimmed = false;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    // The same frame in the units of art `factor` times as large.
    SheetFrame scaledBy(int factor) const {
        return {x * factor,       y * factor,       width * factor,       height * factor, trimmed,
                sourceX * factor, sourceY * factor, sourceWidth * factor, sourceHeight * factor};
    }
};

struct SheetDefinition {
    std::vector<SheetFrame> frames;  // frames[0] is frame 1
    int sheetContentWidth = 0;
    int sheetContentHeight = 0;
    const SheetFrame& frame(int number) const { return frames.at(number - 1); }
    int frameCount() const { return static_cast<int>(frames.size()); }
    // The same cut in the units of art `factor` times as large.
    SheetDefinition scaledBy(int factor) const {
        SheetDefinition out{{}, sheetContentWidth * factor, sheetContentHeight * factor};
        for (const SheetFrame& f : frames) out.frames.push_back(f.scaledBy(factor));
        return out;
    }
};

// A sprite sheet adds names for its frames.
struct SpriteSheetDefinition {
    SheetDefinition sheet;
    std::map<std::string, int> frameIndex;
    std::string art;  // file name of the art, e.g. "skerrowsprites/bear.png"
    // The frame number of a name; 0 when the name is unknown.
    int getFrameIndex(const std::string& name) const {
        auto it = frameIndex.find(name);
        return it == frameIndex.end() ? 0 : it->second;
    }
    const SheetDefinition& getSheet() const { return sheet; }
};

}  // namespace eng
