#include "scenes/puzzle/drag.hpp"

#include "scenes/puzzle/puzzlescene.hpp"

#include <eng/anim.hpp>
#include <eng/audio.hpp>
#include <eng/particles.hpp>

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

// ---- the scene's handlers ----

bool PuzzleScene::dragpiece(int k, eng::TouchEvent& event) {
    eng::Node* piece = s_.pieces[k];
    DragHold& hold = s_.drag[k];
    const bool pickup = event.phase == eng::TouchPhase::Began ||
                        (event.phase == eng::TouchPhase::Moved && s_.dragfree);
    if (pickup) {
        s_.dragfree = false;
        s_.scenegroup->insert(piece);
        engine_.setFocus(piece);
        s_.pieceheld[k] = true;
        engine_.audio().play(s_.boingsound);
        hold.isFocus = true;
        hold.x0 = event.x - piece->x;
        hold.y0 = event.y - piece->y;
    } else if (hold.isFocus) {
        if (event.phase == eng::TouchPhase::Moved) {
            piece->x = event.x - hold.x0;
            piece->y = event.y - hold.y0;
        } else {
            engine_.setFocus(nullptr);
            hold.isFocus = false;
            s_.dragfree = true;
        }
    }
    if (event.phase == eng::TouchPhase::Ended) {
        if (insnaprange(piece->x, piece->y, s_.targetx[k], s_.targety[k], s_.margin)) {
            snappiece(k);
        } else {
            s_.pieceheld[k] = false;
            engine_.audio().play(s_.returnsound);
        }
    }
    return true;
}

void PuzzleScene::snappiece(int k) {
    eng::Node* piece = s_.pieces[k];
    piece->x = s_.targetx[k];
    piece->y = s_.targety[k];
    eng::Particles& particles = engine_.particles();
    particles.setEmitterPosition("E1", piece->x, piece->y);
    // The sparkles show in front of the piece they burst over.
    if (eng::Node* sparkles = particles.emitterNode("E1")) s_.scenegroup->insert(sparkles);
    if (k >= 5 && s_.backbutton) s_.scenegroup->insert(s_.backbutton);
    engine_.audio().play(s_.chimesound);
    particles.start("E1");
    piece->removeTouch(s_.piecehandler[k]);
    s_.piecehandler[k] = 0;
    s_.pieceplaced[k] = true;
    ++s_.placedcount;
    if (s_.numberofpieces - s_.placedcount < 13 && !s_.randomizefaded) {
        if (s_.randomizebutton) {
            eng::Tween fade;
            fade.alpha = 0;
            fade.time = 400;
            engine_.animate(s_.randomizebutton, fade);
        }
        s_.randomizefaded = true;
    }
    s_.freeslotx = tray_.homex(k);
    s_.freesloty = tray_.homey(k);
    refillslot();
    checkcomplete();
}

void PuzzleScene::settlepiece(int k) {
    settle(*s_.pieces[k], s_.pieceheld[k], tray_.homex(k), tray_.homey(k), s_.imagescale,
           s_.trayscale * s_.imagescale);
}

}  // namespace puzzle
