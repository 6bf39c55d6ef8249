/*
 * Holds the three title records, each built on the first call of its function and kept until the
 * program ends. `TitleScene` stores only a reference to its record, so they must live that long.
 */
#include "scenes/title/variant.hpp"

namespace title {

const titlevariant& currenttitle() {
    static const titlevariant v{.scenename = "title"};
    return v;
}

namespace {

// What both earlier versions share.
titlevariant earlierversion(std::string name, musicpolicy music) {
    // Starts from the current title's defaults: a field with no line here keeps the current
    // title's value.
    titlevariant v;
    v.scenename = std::move(name);
    v.bannerbylaunch = true;
    v.wavexscale = 1;
    v.fullbleedbackground = false;
    v.music = music;
    v.puzzledelay = 0;
    v.parentsdelay = 0;
    v.tappedstaysdimmed = false;
    v.delayedhandlers = false;
    v.links = bannerlinks::earlier;
    return v;
}

}  // namespace

const titlevariant& earliertitle() {
    static const titlevariant v = earlierversion("titlesounds", musicpolicy::ownmusic);
    return v;
}

const titlevariant& oldesttitle() {
    static const titlevariant v = earlierversion("titlesounds2", musicpolicy::ownmusicalways);
    return v;
}

}  // namespace title
