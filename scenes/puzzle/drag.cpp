#include "scenes/puzzle/drag.hpp"



namespace puzzle {
namespace {

// Scales step by fractions of the full size; a step that lands within this of
// its bound counts as on it, so four growth steps reach full size exactly.
constexpr float kScaleSlack = 1e-5f;

// The glide towards the slot on one axis for d = position - slot above 0, or the
// same mirrored: 15 units while farther than 15, then 1 unit while farther than 1.
void glidedown(float& position, float slot) {
    if (position - slot > 15) position -= 15;
    float d = position - slot;
    if (d > 1 && d <= 15) position -= 1;
}
void glideup(float& position, float slot) {
    if (position - slot < -15) position += 15;
    float d = position - slot;
    if (d < -1 && d >= -15) position += 1;
}

}  // namespace

bool insnaprange(float x, float y, float targetx, float targety, float margin) {
    return targetx - margin < x && x < targetx + margin && targety - margin < y && y < targety + margin;
}

void settle(eng::Node& piece, bool held, float homex, float homey, float full, float tray) {
    if (held) {
        // Carried, or left lying after a cancelled touch: grow, never move.
        if (piece.xScale < full - kScaleSlack) {
            float s = piece.xScale + 0.2f * full;
            if (s > full - kScaleSlack) s = full;
            piece.xScale = piece.yScale = s;
        }
        return;
    }
    if (piece.xScale > tray + kScaleSlack) {
        float s = piece.xScale - 0.1f * full;
        if (s < tray + kScaleSlack) s = tray;
        piece.xScale = piece.yScale = s;
    }
    glidedown(piece.x, homex);
    glidedown(piece.y, homey);
    glideup(piece.x, homex);
    glideup(piece.y, homey);
}

}  // namespace puzzle
