#pragma once
// The parents' section and its earlier version are one scene: what sets the
// earlier one apart is this record, one per version.
#include <string>
#include <string_view>

namespace credits2 {

struct creditsvariant {
    std::string scenename;            // the name it is registered under
    bool fullbleedbackground = true;  // "titlepage.jpg" 693 wide at x -106.5, else 600 wide at x -60
    float wavexscale = 1.25f;         // x scale of the two wave images
    // Its own "ocean.mp3" on the music channel at 0.5 from 100 ms after the
    // build, stopped with every sound when it leaves; else the music that plays
    // is left alone.
    bool ownmusic = false;
    bool listensforback = true;       // `listenforback` leaves on the device back key
    double backattachms = 350;        // when the back button's handler comes (0: during the build)
    double titledelayms = 100;        // from the teardown to the request for "title" (0: at once)
    bool backstaysdimmed = true;      // a released back button keeps alpha 0.5 while the scene fades out
    bool windowslinks = true;         // the rate and more-apps links have a Windows Phone form
    std::string_view applerate;       // the rate link of Apple builds
};

// The parents' section, "credits2".
const creditsvariant& currentcredits();
// Its earlier version, "credits2presound", which no scene asks for.
const creditsvariant& earliercredits();

}  // namespace credits2
