/*
 * Builds the jigsaw and carries its pieces from the tray to their places. chooseartwork fixes the
 * sheet and scales that makepieces reads, so it comes first, and attachpieces needs the finished
 * pieces. From then on dragpiece follows the finger and hands a piece let go near its target to
 * snappiece, while settleframe works on the unplaced pieces frame by frame. The per-piece arrays
 * share one index, the piece number from 1.
 */
#include "scenes/puzzle/board.hpp"

#include "scenes/puzzle/drag.hpp"
#include "scenes/shared/placedimage.hpp"
#include "sheets/piecesheets.hpp"

#include <eng/assets.hpp>

#include <span>
#include <vector>

namespace puzzle {

// ---- building ----

void board::chooseartwork(float contentscale, const std::string& picture) {
    ArtworkSet set = chooseartworkset(contentscale, n_, picture);
    piecesheetname_ = set.piecesheetname;
    scalefactor_ = set.scalefactor;
    imagescale_ = set.imagescale;
    suffix_ = set.suffix;
    picturefile_ = set.picturefile;
    // The sheet definition is dereferenced just below, so the set must name a sheet that
    // sheets::find knows.
    piecesheetdata_ = sheets::find(set.piecesheetname);
    puzzlesheet_ = engine_.newImageSheet(set.picturefile, *piecesheetdata_);
    trayscale_ = trayscalefor(n_);
}

void board::placeboard(eng::Group* group) {
    // "back.jpg" with its top-left corner at (94, 0); the full-bleed frame at (-106.5, -20).
    boardback_ = scenes::placedimage(engine_, group, "boardback", "back.jpg", 387, 322, 94 + 387 / 2.0f, 322 / 2.0f);
    // Adding half the size turns the corner into the centre: -106.5 + 346.5 = 240 and -20 + 180 =
    // 160.
    puzzleframe_ = scenes::placedimage(engine_, group, "puzzleframe", "puzzleback2.png", 693, 360,
                                       -106.5f + 693 / 2.0f, -20 + 360 / 2.0f);
}

void board::makepieces(eng::Group* group) {
    group_ = group;
    std::span<const PieceRow> rows = piecetable(n_);
    const float scale = static_cast<float>(scalefactor_);
    // The masks decode side by side, on the workers from the first and here from
    // the last; behind them the picture, the board and the frame start decoding
    // while the rest of the scene is built.
    std::vector<std::string> masks;
    for (int i = 1; i <= n_; ++i) masks.push_back(maskfile(n_, i, suffix_));
    eng::ImagePrefetch masksahead = engine_.prefetchImages({}, masks);
    const eng::ImagePrefetch artahead = engine_.prefetchImages({picturefile_, "back.jpg", "puzzleback2.png"});
    masksahead.finish();
    for (int i = 1; i <= n_; ++i) {
        const PieceRow& row = rows[i - 1];
        // The anchor as fractions of the piece's frame, the same at every density.
        const eng::SheetFrame& frame = piecesheetdata_->frame(i);
        // The table's points are in units of scale 1, the frame in sheet pixels. A point at 50
        // with scale 2, in a frame at x 80 and 100 wide, gives (100 - 80) / 100 = 0.2.
        pieceanchorx_[i] = (row.anchorpointx * scale - frame.x) / frame.width;
        pieceanchory_[i] = (row.anchorpointy * scale - frame.y) / frame.height;
        targetx_[i] = row.targetx;
        targety_[i] = row.targety;
        maskoffsetx_[i] = row.maskoffsetx;
        maskoffsety_[i] = row.maskoffsety;
        piecemasks_[i] = engine_.loadMask(masks[static_cast<size_t>(i - 1)]);
    }
    for (int i = 1; i <= n_; ++i) {
        eng::Image* piece = engine_.newImage(group, puzzlesheet_, i);
        piece->name = "piece" + std::to_string(i);
        piece->anchorX = pieceanchorx_[i];
        piece->anchorY = pieceanchory_[i];
        piece->setMask(piecemasks_[i]);
        piece->maskX = maskoffsetx_[i] * scale;
        piece->maskY = maskoffsety_[i] * scale;
        piece->isHitTestMasked = true;
        // The tray size is a share of the full display size: a tray scale of 0.2 and an image
        // scale of 0.5 give 0.1.
        piece->xScale = piece->yScale = trayscale_ * imagescale_;
        pieces_[i] = piece;
    }
}

// An aid that is not asked for leaves its pointer null, so users of the two getters must allow for
// that.
void board::makeaids(bool backhelp, bool outline, const std::string& picture) {
    if (backhelp) {
        // By its plain name: the display picks its density by its own rule.
        backhelpimage_ =
            scenes::placedimage(engine_, nullptr, "backhelpimage", picture + ".jpg", 385, 320, 288, 160, 1, 0.3f);
    }
    if (outline) {
        outlineimage_ = scenes::placedimage(engine_, nullptr, "outlineimage", outlinefile(n_), 388, 320, 290, 160);
    }
}

void board::attachpieces(eng::Group* group, events on) {
    group_ = group;
    on_ = std::move(on);
    auto attach = [this](int k) {
        piecetouched_[k].set(hooks_, pieces_[k], [this, k](eng::TouchEvent& e) { return dragpiece(k, e); });
        piecetouched_[k].attach();
    };
    // This loop does not look at the count, so there must be at least four pieces.
    for (int k : {4, 3, 2, 1}) attach(k);
    for (int k = 5; k <= n_; ++k) attach(k);
}

// ---- the child's hands ----

bool board::dragpiece(int k, eng::TouchEvent& event) {
    eng::Node* piece = pieces_[k];
    draghold& hold = drag_[k];
    // A finger that slides onto a piece picks it up too, but not while dragfree_ is false, so a
    // finger carrying one piece does not collect others on its way.
    const bool pickup = event.phase == eng::TouchPhase::Began || (event.phase == eng::TouchPhase::Moved && dragfree_);
    if (pickup) {
        dragfree_ = false;
        group_->insert(piece);
        engine_.setFocus(piece);
        pieceheld_[k] = true;
        if (on_.pickedup) on_.pickedup();
        hold.isFocus = true;
        // Keeping the offset stops the piece from jumping to the finger: picked up at 120 with the
        // piece at 100, a move to 150 puts it at 130.
        hold.x0 = event.x - piece->x;
        hold.y0 = event.y - piece->y;
    } else if (hold.isFocus) {
        if (event.phase == eng::TouchPhase::Moved) {
            piece->x = event.x - hold.x0;
            piece->y = event.y - hold.y0;
        } else {
            engine_.setFocus(nullptr);
            hold.isFocus = false;
            dragfree_ = true;
        }
    }
    if (event.phase == eng::TouchPhase::Ended) {
        // The end event itself does not move the piece, so the test uses the position left by the
        // last move.
        if (insnaprange(piece->x, piece->y, targetx_[k], targety_[k], margin_)) {
            snappiece(k);
        } else {
            pieceheld_[k] = false;
            if (on_.returned) on_.returned();
        }
    }
    return true;
}

// The position, the flag and the count are all set before the callback, so the scene sees the
// finished state. With its handler detached, the piece can no longer be dragged away.
void board::snappiece(int k) {
    eng::Node* piece = pieces_[k];
    piece->x = targetx_[k];
    piece->y = targety_[k];
    piecetouched_[k].detach();
    pieceplaced_[k] = true;
    ++placedcount_;
    if (on_.snapped) on_.snapped(k);
}

void board::settleframe(const Tray& tray) {
    // Entries above the count hold no piece and are skipped: with 12 pieces, numbers 24 to 13 do
    // nothing.
    for (int k = kMaxPieces; k >= 1; --k)
        if (k <= n_ && !pieceplaced_[k])
            settle(*pieces_[k], pieceheld_[k], tray.homex(k), tray.homey(k), imagescale_, trayscale_ * imagescale_);
}

bool board::allplaced() const {
    for (int k = 1; k <= n_; ++k)
        if (!pieceplaced_[k]) return false;
    return true;
}

void board::hidepieces() {
    // The null test lets this run even before the pieces are made.
    for (int k = 1; k <= n_; ++k)
        if (pieces_[k]) pieces_[k]->isVisible = false;
}

void board::placeall() {
    // Neither the count of placed pieces nor the snap callback is touched, so allplaced() turns
    // true while placedcount() stays as it was.
    for (int k = 1; k <= n_; ++k) pieceplaced_[k] = true;
}

}  // namespace puzzle
