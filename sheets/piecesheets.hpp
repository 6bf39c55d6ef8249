#pragma once
// The piece-cut sheets: for each piece count (9, 12, 16, 20, 24) the rectangle of
// the puzzle picture from which each piece's image is taken, row by row from the
// top and left to right. Rectangles overlap, since each holds the piece's tabs.
#include <eng/sheet.hpp>

#include <string_view>

namespace sheets {

// The sheet of a module name: "9piece" .. "24piece" cut the 385 x 320 picture (in
// picture units), "9piece2x" .. "24piece2x" the 770 x 640 picture and
// "9piece4x" .. "24piece4x" the 1540 x 1280 picture. Null for an unknown name.
const eng::SheetDefinition* find(std::string_view moduleName);

}  // namespace sheets
