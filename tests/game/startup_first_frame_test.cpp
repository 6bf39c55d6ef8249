// Nothing waits for the disk in front of the first splash frame: the settings
// box's start-up values are in the box at once and reach the disk in the tick
// after that frame.
#include "app/settings.hpp"
#include "support/game_fixture.hpp"

#include <eng/storage.hpp>

#include <filesystem>

namespace {

using testsupport::TestGame;

// The box as a later launch finds it on disk.
double savedPickedAd(const TestGame& t) {
    eng::HostConfig host = enginetest::headlessConfig(t.dataDir().parent_path());
    eng::Engine reader(host);
    return app::settings::pickedAd(reader.storage().open(app::settings::boxName));
}

bool folderEmpty(const std::filesystem::path& dir) {
    return std::filesystem::is_empty(dir);
}

TEST(StartupFirstFrame, TheSettingsAreSavedRightAfterIt) {
    TestGame t;
    t.launch();
    EXPECT_EQ(app::settings::pickedAd(t.settings()), 1) << "the start-up values are in the box at once";
    t.engine().step();
    t.engine().render();  // the first splash frame
    EXPECT_TRUE(folderEmpty(t.dataDir())) << "nothing was written before the first frame";
    t.engine().step();
    EXPECT_FALSE(folderEmpty(t.dataDir()));
    EXPECT_EQ(savedPickedAd(t), 1) << "saved in the tick after the first frame";
}

}  // namespace
