#pragma once
// The child's hands on the puzzle: the snap test and the settling of pieces that
// grow while carried and shrink and glide back to their tray slot when let go.
#include <eng/display.hpp>

namespace puzzle {

// A piece at (x, y) snaps when it lies strictly within margin of its target on both axes.
bool insnaprange(float x, float y, float targetx, float targety, float margin);

// One frame of settling for an unplaced piece. full is the picture-size scale,
// tray the tray-size scale. A held piece grows by a fifth of full until full; a
// piece let go shrinks by a tenth of full to tray and glides home: 15 units and
// then 1 unit a frame per axis, stopping within 1 unit of its slot.
void settle(eng::Node& piece, bool held, float homex, float homey, float full, float tray);

}  // namespace puzzle
