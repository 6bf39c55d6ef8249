#pragma once
// The board: the picture cut into masked pieces by the piece-cut sheet of the
// chosen count, the board and frame behind them, the faint picture and the
// outline, and the child's hands on the pieces (drag, snap and settling).
// It owns its pieces' state; the scene hears of a snap through `onsnap`.
#include "scenes/puzzle/pieces.hpp"
#include "scenes/puzzle/tray.hpp"
#include "scenes/shared/slots.hpp"

#include <eng/display.hpp>
#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/sheet.hpp>
#include <eng/types.hpp>

#include <array>
#include <functional>
#include <string>

namespace puzzle {

inline constexpr int kMaxPieces = 24;

// Per piece, indexed by piece number 1..24 (entry 0 unused).
template <typename T>
using PerPiece = std::array<T, kMaxPieces + 1>;

struct testaccess;

class board {
public:
    // What a piece's drag tells the scene: a piece picked up, a piece let go
    // away from its place, a piece snapped into its place (after it stands there).
    struct events {
        std::function<void()> pickedup;
        std::function<void()> returned;
        std::function<void(int k)> snapped;
    };

    // The drag handlers join `hooks`, which the scene releases at its teardown.
    board(eng::Engine& engine, scenes::hookset& hooks, int piececount, float margin)
        : engine_(engine), hooks_(hooks), n_(piececount), margin_(margin) {}
    board(const board&) = delete;
    board& operator=(const board&) = delete;

    // ---- building, in the scene's order ----
    // The artwork set by the display's content scale and the piece-cut sheet by the count.
    void chooseartwork(float contentscale, const std::string& picture);
    // "back.jpg" and the full-bleed frame into `group`.
    void placeboard(eng::Group* group);
    // The per-count tables, the masks and pieces 1..n into `group`, at tray size.
    void makepieces(eng::Group* group);
    // The faint picture and the outline (not inserted yet), each when asked for.
    void makeaids(bool backhelp, bool outline, const std::string& picture);
    // Every piece's drag handler: pieces 4, 3, 2, 1, then 5 up to the count.
    void attachpieces(eng::Group* group, events on);

    // ---- the frame and the end ----
    // One frame of settling of every unplaced piece, from the highest number down.
    void settleframe(const Tray& tray);
    void hidepieces();
    // Marks every piece placed (the developer switch that skips the puzzle).
    void placeall();

    int count() const { return n_; }
    bool allplaced() const;
    int placedcount() const { return placedcount_; }
    eng::Node* piece(int k) const { return pieces_[k]; }
    PieceList& pieces() { return pieces_; }
    const PieceFlags& placedflags() const { return pieceplaced_; }
    float imagescale() const { return imagescale_; }
    eng::Node* boardback() const { return boardback_; }
    eng::Node* puzzleframe() const { return puzzleframe_; }
    eng::Node* backhelpimage() const { return backhelpimage_; }
    eng::Node* outlineimage() const { return outlineimage_; }

private:
    friend struct testaccess;
    bool dragpiece(int k, eng::TouchEvent& event);
    void snappiece(int k);

    // What a piece's own touch handler keeps on its piece between events.
    struct draghold {
        bool isFocus = false;  // the carrying touch holds this piece's focus
        float x0 = 0, y0 = 0;  // finger minus piece position at pick-up
    };

    eng::Engine& engine_;
    scenes::hookset& hooks_;
    eng::Group* group_ = nullptr;
    const int n_;
    const float margin_;
    events on_;

    // The artwork set chosen by the content scale.
    int scalefactor_ = 1;
    float imagescale_ = 1;
    std::string suffix_;
    std::string picturefile_;  // "puzzle1@2x.jpg" ...
    std::string piecesheetname_;  // "9piece2x" ...
    const eng::SheetDefinition* piecesheetdata_ = nullptr;
    eng::ImageSheetRef puzzlesheet_;

    // Per-count tables, entries 1..n.
    PerPiece<float> pieceanchorx_{}, pieceanchory_{};
    PerPiece<float> targetx_{}, targety_{};
    PerPiece<int> maskoffsetx_{}, maskoffsety_{};
    PerPiece<eng::MaskRef> piecemasks_{};

    // The pieces, entries 1..n; null above n.
    PieceList pieces_{};
    PerPiece<scenes::touchslot> piecetouched_;
    PerPiece<draghold> drag_{};
    PerPiece<bool> pieceheld_{};  // 1..24 whatever the count
    PieceFlags pieceplaced_{};    // 1..n
    float trayscale_ = 0.2f;
    int placedcount_ = 0;
    bool dragfree_ = true;

    eng::Node* boardback_ = nullptr;
    eng::Node* puzzleframe_ = nullptr;
    eng::Node* backhelpimage_ = nullptr;
    eng::Node* outlineimage_ = nullptr;
};

}  // namespace puzzle
