#pragma once
// The tray: twelve places at the left edge where the pieces wait. It shows at most
// twelve pieces; with more, the rest wait hidden and each snap brings one in.
#include <eng/display.hpp>

#include <array>
#include <functional>

namespace puzzle {

using PieceList = std::array<eng::Node*, 25>;  // by piece number 1..24; 0 unused
using PieceFlags = std::array<bool, 25>;
// A whole number from lo to hi, both included, each equally likely.
using Draw = std::function<int(int lo, int hi)>;

struct TraySlot {
    float x, y;
};

// The anchor positions of the twelve slots, in the order they are filled.
inline constexpr std::array<TraySlot, 12> kTraySlots{{
    {24, 32}, {64, 32}, {22, 82}, {62, 82}, {22, 128}, {60, 128},
    {22, 178}, {62, 178}, {22, 228}, {62, 228}, {22, 278}, {62, 278},
}};

class Tray {
public:
    Tray() = default;
    // n is the piece count; the tray deals 9 when it is 9, else 12.
    explicit Tray(int n);

    int count() const { return n_; }
    int traysize() const { return traysize_; }
    int drawncount() const { return drawncount_; }
    bool picked(int k) const { return picked_[k]; }
    bool slottaken(int slot) const { return slottaken_[slot]; }
    float homex(int k) const { return homex_[k]; }
    float homey(int k) const { return homey_[k]; }

    // Deals random undealt pieces into the free slots, lowest slot first, until
    // the deal holds traysize pieces. Each undealt piece has the same chance at
    // every draw; pieces do not move yet.
    void filltray(const Draw& draw);
    // Hides every undealt piece and sets its home to (0, 0).
    void hideundrawn(PieceList& pieces);
    // Shows every dealt piece.
    void showdrawn(PieceList& pieces);
    // The first deal: filltray, hideundrawn, then every piece to its home at once.
    void firstdeal(const Draw& draw, PieceList& pieces);
    // After a snap: while more than eleven pieces are unplaced, one undealt piece
    // (the first at or after a drawn number, in cyclic order) goes at once to the
    // freed slot and shows. Returns the piece dealt, 0 for none.
    int refillslot(const Draw& draw, PieceList& pieces, int placedcount, float freex, float freey);
    // The randomize button: while more than twelve pieces are unplaced, deals
    // twelve of them afresh into slots 1..12 and hides the rest. Returns whether it acted.
    bool randomizetray(const Draw& draw, PieceList& pieces, const PieceFlags& pieceplaced);

private:
    void movehome(PieceList& pieces, int k);

    int n_ = 0;
    int traysize_ = 0;
    int drawncount_ = 0;
    int drawpick_ = 0;
    int refillindex_ = 1;
    bool refillfound_ = false;
    int unplacedcount_ = 0;
    std::array<bool, 25> picked_{};
    std::array<float, 25> homex_{}, homey_{};
    std::array<bool, 13> slottaken_{};  // slots 1..12
};

}  // namespace puzzle
