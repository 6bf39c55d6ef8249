#include "scenes/puzzle/tray.hpp"


namespace puzzle {

Tray::Tray(int n) : n_(n), traysize_(n == 9 ? 9 : 12) {}

void Tray::filltray(const Draw& draw) {
    while (drawncount_ < traysize_) {
        // Draw among the undealt pieces only, each with the same chance; this is
        // the same deal as drawing 1..n until an undealt number comes up, but it
        // always ends.
        std::array<int, 25> undealt{};
        int undealtcount = 0;
        for (int k = 1; k <= n_; ++k)
            if (!picked_[k]) undealt[undealtcount++] = k;
        int slot = 1;
        while (slot <= 12 && slottaken_[slot]) ++slot;
        if (undealtcount == 0 || slot > 12) return;
        drawpick_ = undealt[draw(1, undealtcount) - 1];
        homex_[drawpick_] = kTraySlots[slot - 1].x;
        homey_[drawpick_] = kTraySlots[slot - 1].y;
        slottaken_[slot] = true;
        ++drawncount_;
        picked_[drawpick_] = true;
    }
}

void Tray::hideundrawn(PieceList& pieces) {
    for (int k = 1; k <= n_; ++k) {
        if (picked_[k]) continue;
        pieces[k]->isVisible = false;
        homex_[k] = homey_[k] = 0;
    }
}

void Tray::showdrawn(PieceList& pieces) {
    for (int k = 1; k <= n_; ++k)
        if (picked_[k]) pieces[k]->isVisible = true;
}

void Tray::movehome(PieceList& pieces, int k) {
    pieces[k]->x = homex_[k];
    pieces[k]->y = homey_[k];
}

void Tray::firstdeal(const Draw& draw, PieceList& pieces) {
    filltray(draw);
    hideundrawn(pieces);
    for (int k = 1; k <= n_; ++k) movehome(pieces, k);
}

int Tray::refillslot(const Draw& draw, PieceList& pieces, int placedcount, float freex, float freey) {
    refillfound_ = false;
    if (n_ - placedcount <= 11) return 0;
    // From a drawn number on, in cyclic order, the first undealt piece; the
    // scan looks at each piece at most once.
    refillindex_ = draw(1, n_);
    for (int steps = 0; steps < n_ && !refillfound_; ++steps) {
        if (!picked_[refillindex_]) {
            refillfound_ = true;
            break;
        }
        refillindex_ = refillindex_ == n_ ? 1 : refillindex_ + 1;
    }
    if (!refillfound_) return 0;
    const int k = refillindex_;
    homex_[k] = freex;
    homey_[k] = freey;
    movehome(pieces, k);
    picked_[k] = true;
    pieces[k]->isVisible = true;
    return k;
}

bool Tray::randomizetray(const Draw& draw, PieceList& pieces, const PieceFlags& pieceplaced) {
    unplacedcount_ = 0;
    for (int k = 1; k <= n_; ++k)
        if (!pieceplaced[k]) ++unplacedcount_;
    if (unplacedcount_ <= 12) return false;
    drawncount_ = 0;
    slottaken_.fill(false);
    for (int k = 1; k <= n_; ++k)
        if (!pieceplaced[k]) picked_[k] = false;
    filltray(draw);
    showdrawn(pieces);
    hideundrawn(pieces);
    for (int k = 1; k <= n_; ++k)
        if (!pieceplaced[k]) movehome(pieces, k);
    return true;
}

}  // namespace puzzle
