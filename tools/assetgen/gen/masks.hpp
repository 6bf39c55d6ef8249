#pragma once
// Piece masks "<n>p<i>.png" (greyscale: white shows the piece) and the outlines
// "<n>outline.png", all drawn from the same cut curves.
#include <string>

namespace gen {

void writeMasks(const std::string& assetDir, int count);
void writeOutline(const std::string& assetDir, int count);

}  // namespace gen
