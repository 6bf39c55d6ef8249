#pragma once
// The title menu and its two earlier versions are one scene: what sets the
// versions apart is this record of data and small policies, one per version.
#include <string>

namespace title {

// How a version starts and stops the music on the music channel.
enum class musicpolicy {
    // With `started` true: the shared background music, faded in to 0.3, and
    // `started` stored false. Leaving fades it out, but not on the way to the
    // parents' section.
    sharedmusic,
    // With `started` true: the version's own stream at 0.5 at once, and
    // `started` stored false. Leaving fades it out (not on the way to the
    // parents' section) and empties the shared background music.
    ownmusic,
    // Always: the version's own stream at 0.5 at once, nothing stored. Leaving
    // stops every sound at once.
    ownmusicalways,
};

// What the banner's hold opens on Google Play, Nook and Windows Phone builds.
enum class bannerlinks {
    // Google Play: one of the maker's other games; Nook: nothing; Windows Phone: the publisher search.
    current,
    // Google Play: the publisher's listing; Nook: a store pop-up during the first
    // two launches; Windows Phone: nothing.
    earlier,
};

struct titlevariant {
    std::string scenename;        // the name it is registered under
    bool bannerbylaunch = false;  // the "ad3" banner art during the first four launches
    float wavexscale = 1.25f;     // x scale of the two wave images
    bool fullbleedbackground = true;  // 693 wide at x -106.5, else 600 wide at x -60
    musicpolicy music = musicpolicy::sharedmusic;
    double puzzledelay = 100;     // ms before scenes 2 to 12 are asked for (scene 1: at once)
    double parentsdelay = 100;    // ms before the parents' section is asked for
    bool tappedstaysdimmed = true;  // a tapped thumbnail 2 to 12 keeps alpha 0.5 while the title fades out
    bool delayedhandlers = true;  // touch handlers attached 350 ms after the build, else during it
    bannerlinks links = bannerlinks::current;
};

// The title menu, "title".
const titlevariant& currenttitle();
// The earlier version, "titlesounds".
const titlevariant& earliertitle();
// The oldest version, "titlesounds2".
const titlevariant& oldesttitle();

}  // namespace title
