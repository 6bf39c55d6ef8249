/*
 * Binds references to the private state of a PuzzleScene, so a test reads live values and can
 * change them in place. The constructor goes from the scene to its settings, sounds, board,
 * celebration and buttons and copies nothing, so a read or write through a member acts on the
 * running scene at that moment. Make the view after the board exists, and drop it before the scene
 * or the board goes away, or its references dangle.
 */
#pragma once
// What the tests and benchmarks read (and, for a few fixtures, set) inside a
// running puzzle scene: each part's own state, reached through this one friend
// of the parts. The game's code has no such way in.
#include "scenes/puzzle/puzzlescene.hpp"

namespace puzzle {

struct testaccess {
    // The board is reached through a pointer, so it must be set by now. The initialisers read
    // nothing but s, so none depends on another member having been bound first.
    explicit testaccess(PuzzleScene& s)
        : scenegroup(s.scenegroup_),
          numberofpieces(s.settings_.numberofpieces),
          backhelp(s.settings_.backhelp),
          outline(s.settings_.outline),
          margin(s.settings_.margin),
          skerrowphrases(s.sounds_.phrases),
          scalefactor(s.board_->scalefactor_),
          imagescale(s.board_->imagescale_),
          piecesheetname(s.board_->piecesheetname_),
          piecesheetdata(s.board_->piecesheetdata_),
          pieceanchorx(s.board_->pieceanchorx_),
          pieceanchory(s.board_->pieceanchory_),
          targetx(s.board_->targetx_),
          targety(s.board_->targety_),
          maskoffsetx(s.board_->maskoffsetx_),
          maskoffsety(s.board_->maskoffsety_),
          piecemasks(s.board_->piecemasks_),
          pieces(s.board_->pieces_),
          pieceheld(s.board_->pieceheld_),
          pieceplaced(s.board_->pieceplaced_),
          trayscale(s.board_->trayscale_),
          placedcount(s.board_->placedcount_),
          dragfree(s.board_->dragfree_),
          boardback(s.board_->boardback_),
          puzzleframe(s.board_->puzzleframe_),
          backhelpimage(s.board_->backhelpimage_),
          outlineimage(s.board_->outlineimage_),
          puzzledone(s.celebration_.puzzledone_),
          celebrating(s.celebration_.celebrating_),
          stars(s.celebration_.stars_),
          starspeed(s.celebration_.starspeed_),
          nextstar(s.celebration_.nextstar_),
          randomizebutton(s.buttons_.randomizebutton_),
          backbutton(s.buttons_.backbutton_),
          skerrowbutton(s.buttons_.skerrowbutton_),
          randomizefaded(s.buttons_.randomizefaded_),
          phraseready(s.buttons_.phraseready_),
          phrasechannel(s.buttons_.phrasechannel_),
          phraseindex(s.buttons_.phraseindex_),
          livebackdrop(s.livebackdrop_),
          listenforback(s.listenforback_),
          puzzleloop(s.puzzleloop_) {}

    eng::Group*& scenegroup;
    // The settings as read when the scene was built.
    int& numberofpieces;
    bool& backhelp;
    bool& outline;
    float& margin;
    std::array<eng::SoundRef, 4>& skerrowphrases;
    // The board.
    int& scalefactor;
    float& imagescale;
    std::string& piecesheetname;
    const eng::SheetDefinition*& piecesheetdata;
    // Each type has to match the part's own field exactly, since a non-const reference does not
    // bind to a converted value. Changing a field's type in the board stops the build here.
    PerPiece<float>&pieceanchorx, &pieceanchory, &targetx, &targety;
    PerPiece<int>&maskoffsetx, &maskoffsety;
    PerPiece<eng::MaskRef>& piecemasks;
    PieceList& pieces;
    PerPiece<bool>& pieceheld;
    PieceFlags& pieceplaced;
    float& trayscale;
    int& placedcount;
    bool& dragfree;
    // The *& is repeated because it belongs to one declarator at a time. Being references to the
    // pointers themselves, these also show a node that is swapped or cleared later.
    eng::Node*&boardback, *&puzzleframe, *&backhelpimage, *&outlineimage;
    // The celebration.
    bool& puzzledone;
    bool& celebrating;
    std::vector<eng::Node*>& stars;
    std::vector<float>& starspeed;
    int& nextstar;
    // The buttons.
    eng::Node*&randomizebutton, *&backbutton, *&skerrowbutton;
    bool& randomizefaded;
    bool& phraseready;
    int& phrasechannel;
    int& phraseindex;
    // The scene.
    eng::Node*& livebackdrop;
    scenes::frameslot& listenforback;
    scenes::frameslot& puzzleloop;
};

}  // namespace puzzle
