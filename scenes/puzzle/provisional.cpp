// Stand-in bodies for the steps that decorations.cpp, celebration.cpp and
// buttons.cpp own, so the scene builds and plays until they land. Each body
// moves out of here when its own file defines it; then this file goes.
#include "scenes/puzzle/puzzlescene.hpp"

namespace puzzle {

void PuzzleScene::builddecorations() {}
void PuzzleScene::layerdecorations() {}
void PuzzleScene::makeemitters() {}
void PuzzleScene::listenforback() {}
void PuzzleScene::starframe() {}
void PuzzleScene::celebrationframe() {}

void PuzzleScene::makebuttons() {
    s_.randomizebutton = engine_.newImage(nullptr, "randomize.png", 36, 33);
    s_.randomizebutton->name = "randomizebutton";
    s_.randomizebutton->x = 43;
    s_.randomizebutton->y = 306;
    s_.randomizebutton->xScale = s_.randomizebutton->yScale = 0.8f;
    s_.randomizebutton->alpha = s_.numberofpieces < 13 ? 0.0f : 1.0f;
    s_.backbutton = engine_.newImage(nullptr, "backbutton.png", 63, 63);
    s_.backbutton->name = "backbutton";
    s_.backbutton->x = 443;
    s_.backbutton->y = 295;
    s_.backbutton->xScale = s_.backbutton->yScale = 0.7f;
    s_.skerrowbutton = engine_.newImage(nullptr, "skerrowbutton.png", 63, 64);
    s_.skerrowbutton->name = "skerrowbutton";
    s_.skerrowbutton->x = 443;
    s_.skerrowbutton->y = 30;
    s_.skerrowbutton->xScale = s_.skerrowbutton->yScale = 0.8f;
    s_.skerrowbutton->alpha = 0;
}

void PuzzleScene::checkcomplete() {
    for (int k = 1; k <= s_.numberofpieces; ++k)
        if (!s_.pieceplaced[k]) return;
    s_.puzzledone = true;
    for (int k = 1; k <= s_.numberofpieces; ++k) s_.pieces[k]->isVisible = false;
    s_.celebrating = true;
}

bool PuzzleScene::randomizetouched(eng::TouchEvent& event) {
    if (event.phase == eng::TouchPhase::Ended) randomizetray();
    return true;
}
bool PuzzleScene::backtouched(eng::TouchEvent&) { return true; }
bool PuzzleScene::skerrowtouched(eng::TouchEvent&) { return true; }

}  // namespace puzzle
