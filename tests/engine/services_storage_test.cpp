// The settings boxes and the documents files: typed values that survive a reopen,
// damaged and unwritable files, and crashes in the middle of a save.
#include "../../engine/src/services/storage_impl.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

namespace fs = std::filesystem;
using eng::BoxValue;
using eng::Files;

namespace {

using TempDir = enginetest::TempFolder;

struct Warnings {
    std::vector<std::string> lines;
    eng::detail::WarnFn fn() {
        return [this](const std::string& l) { lines.push_back(l); };
    }
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

// Runs body in a forked child, waits until it reports its first completed step on
// the pipe, lets it run for a random while and kills it with SIGKILL. Returns the
// number of steps the child reported as completed before it died.
template <class Body>
long killMidway(Body body, std::mt19937& gen) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        body([&](long step) {
            if (::write(fds[1], &step, sizeof step) != sizeof step) ::_exit(3);
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    long last = 0;
    EXPECT_EQ(::read(fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    ::usleep(std::uniform_int_distribution<int>(0, 30000)(gen));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
    long step;
    while (::read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) last = step;
    ::close(fds[0]);
    return last;
}

}  // namespace

TEST(ServicesStorage, ValuesKeepTheirTypesAcrossAReopen) {
    TempDir dir;
    const std::vector<std::pair<std::string, BoxValue>> cases = {
        {"twelve", 12.0},
        {"tenth", 0.1},
        {"third", 1.0 / 3.0},
        {"negative", -7.25},
        {"tiny", 5e-324},
        {"huge", std::numeric_limits<double>::max()},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"no", false},
        {"yes", true},
        {"empty", std::string()},
        {"words", std::string("Hold for 3 seconds \"quoted\" 'single' ; DROP TABLE box;")},
        {"unicode", std::string("\xE6\xB5\xB7 \xC3\xA9t\xC3\xA9")},
        {"nul", std::string("a\0b", 3)},
        {"number-looking text", std::string("12")},
    };
    {
        Warnings w;
        auto storage = eng::detail::makeStorageAt(dir.path().string(), w.fn());
        auto& box = storage->open("settings");
        for (const auto& [k, v] : cases) box.set(k, v);
        box.set("literal", "a plain literal");  // a text, not a boolean
        ASSERT_TRUE(box.save());
        EXPECT_TRUE(w.lines.empty());
    }
    Warnings w;
    auto storage = eng::detail::makeStorageAt(dir.path().string(), w.fn());
    auto& box = storage->open("settings");
    for (const auto& [k, v] : cases) {
        auto got = box.get(k);
        ASSERT_TRUE(got.has_value()) << k;
        EXPECT_EQ(got->index(), v.index()) << k;
        EXPECT_TRUE(*got == v) << k;
    }
    EXPECT_EQ(box.getText("literal"), "a plain literal");
    EXPECT_EQ(box.getNumber("twelve"), 12.0);
    EXPECT_EQ(box.getBool("no"), false);  // false is a value, not a missing one
    EXPECT_FALSE(box.getText("twelve").has_value());
    EXPECT_FALSE(box.getNumber("number-looking text").has_value());
    EXPECT_FALSE(box.getBool("twelve").has_value());
    EXPECT_FALSE(box.get("never stored").has_value());
    EXPECT_TRUE(w.lines.empty());
}

TEST(ServicesStorage, SetIfMissingKeepsAValueAndOnlySavedValuesSurvive) {
    TempDir dir;
    Warnings w;
    {
        auto storage = eng::detail::makeStorageAt(dir.path().string(), w.fn());
        auto& box = storage->open("settings");
        box.setIfMissing("numberofpieces", 9.0);
        box.set("backhelp", false);
        box.setIfMissing("backhelp", true);  // false is a value: kept
        ASSERT_TRUE(box.save());
        box.set("numberofpieces", 16.0);
        box.setIfMissing("numberofpieces", 9.0);
        EXPECT_EQ(box.getNumber("numberofpieces"), 16.0);
        EXPECT_EQ(&storage->open("settings"), &box);  // one box per name
        box.set("unsaved", std::string("lost"));      // not saved: gone after the reopen
    }
    auto storage = eng::detail::makeStorageAt(dir.path().string(), w.fn());
    auto& box = storage->open("settings");
    EXPECT_EQ(box.getNumber("numberofpieces"), 9.0);
    EXPECT_EQ(box.getBool("backhelp"), false);
    EXPECT_FALSE(box.get("unsaved").has_value());
    // Boxes of other names are separate.
    EXPECT_FALSE(storage->open("other").get("backhelp").has_value());
}

TEST(ServicesStorage, AStoredRowOfTheWrongTypeReadsAsMissing) {
    TempDir dir;
    Warnings w;
    {
        auto storage = eng::detail::makeStorageAt(dir.path().string(), w.fn());
        auto& box = storage->open("settings");
        box.set("good", 40.0);
        box.set("flag", true);
        box.set("name", std::string("x"));
        ASSERT_TRUE(box.save());
    }
    // Another program (or a damaged page) leaves values that do not fit their kind.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "settings.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE box SET num='forty' WHERE key='good';"
                           "UPDATE box SET num=7 WHERE key='flag';"
                           "INSERT INTO box VALUES('strange', 9, 1, 'x');"
                           "INSERT INTO box VALUES('textless', 2, 3, NULL);"
                           "INSERT INTO box VALUES('fine', 0, 2.5, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto storage = eng::detail::makeStorageAt(dir.path().string(), w.fn());
    auto& box = storage->open("settings");
    for (const char* key : {"good", "flag", "strange", "textless"}) EXPECT_FALSE(box.get(key)) << key;
    EXPECT_EQ(box.getText("name"), "x");
    EXPECT_EQ(box.getNumber("fine"), 2.5);
}

TEST(ServicesStorage, ADamagedFileOpensEmptyAndIsKeptAside) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    const std::vector<std::pair<std::string, std::string>> damages = {
        {"random bytes", randomBytes(8192, 7)},
        {"a truncated database", ""},  // filled in below from a real one
        {"a database header over garbage", std::string("SQLite format 3\0", 16) + randomBytes(4080, 9)},
    };
    for (auto [what, bytes] : damages) {
        SCOPED_TRACE(what);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        if (bytes.empty()) {
            auto storage = eng::detail::makeStorageAt(dir.path().string(), nullptr);
            auto& box = storage->open("settings");
            for (int i = 0; i < 300; ++i) box.set("key" + std::to_string(i), std::string(100, 'x'));
            ASSERT_TRUE(box.save());
            storage.reset();
            bytes = slurp(file).substr(0, 4096 + 100);
            fs::remove(dir.path() / "settings.db-wal");
            fs::remove(dir.path() / "settings.db-shm");
        }
        spit(file, bytes);

        Warnings w;
        auto storage = eng::detail::makeStorageAt(dir.path().string(), w.fn());
        auto& box = storage->open("settings");
        EXPECT_FALSE(box.get("key0"));
        ASSERT_EQ(w.lines.size(), 1u);
        EXPECT_NE(w.lines[0].find("settings.db.damaged"), std::string::npos) << w.lines[0];
        EXPECT_EQ(slurp(dir.path() / "settings.db.damaged"), bytes);

        // The game goes on: defaults saved into a fresh file that reads back.
        box.setIfMissing("numberofpieces", 9.0);
        ASSERT_TRUE(box.save());
        storage = eng::detail::makeStorageAt(dir.path().string(), w.fn());
        EXPECT_EQ(storage->open("settings").getNumber("numberofpieces"), 9.0);
        EXPECT_EQ(w.lines.size(), 1u);
    }
    // A second damaged file does not replace the first one set aside.
    spit(file, "garbage again, not a database at all, long enough to be read....");
    Warnings w;
    auto storage = eng::detail::makeStorageAt(dir.path().string(), w.fn());
    storage->open("settings");
    EXPECT_TRUE(fs::exists(dir.path() / "settings.db.damaged"));
    EXPECT_EQ(slurp(dir.path() / "settings.db.damaged-2"), "garbage again, not a database at all, long enough to be read....");
}

TEST(ServicesStorage, AFailedSaveReportsFailureAndKeepsTheValues) {
    // Tests run as root, so the folder is made unwritable by what stands in the way
    // rather than by permissions.
    TempDir dir;
    const fs::path plainFile = dir.path() / "plain-file";
    const fs::path replaced = dir.path() / "replaced";
    struct Case {
        const char* what;
        fs::path data;
        std::function<void()> block, unblock;
    };
    const std::vector<Case> cases = {
        {"a data folder under a regular file", plainFile / "data",
         [&] { spit(plainFile, "x"); }, [&] { fs::remove(plainFile); }},
        {"the box file replaced by a folder", replaced,
         [&] {
             fs::create_directories(replaced / "settings.db");
             fs::create_directories(replaced / "settings.db-wal");
         },
         [&] {
             fs::remove_all(replaced / "settings.db");
             fs::remove_all(replaced / "settings.db-wal");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Warnings w;
        auto storage = eng::detail::makeStorageAt(c.data.string(), w.fn());
        auto& box = storage->open("settings");
        c.block();
        box.set("started", true);
        box.set("puzzleplace", 100.5);
        EXPECT_FALSE(box.save());
        ASSERT_EQ(w.lines.size(), 1u);
        EXPECT_NE(w.lines[0].find("could not be saved"), std::string::npos) << w.lines[0];
        EXPECT_EQ(box.getBool("started"), true);
        EXPECT_EQ(box.getNumber("puzzleplace"), 100.5);
        // Once the folder is writable again the next save lands.
        c.unblock();
        EXPECT_TRUE(box.save());
        auto again = eng::detail::makeStorageAt(c.data.string(), nullptr);
        EXPECT_EQ(again->open("settings").getNumber("puzzleplace"), 100.5);
    }
}

TEST(ServicesStorage, NoDataFolderKeepsValuesInMemoryAndSaysSo) {
    Warnings w;
    auto storage = eng::detail::makeStorageAt("", w.fn());
    auto& box = storage->open("settings");
    box.set("margin", 40.0);
    EXPECT_FALSE(box.save());
    EXPECT_FALSE(box.save());
    EXPECT_EQ(w.lines.size(), 1u);
    EXPECT_EQ(box.getNumber("margin"), 40.0);
}

TEST(ServicesStorage, AKilledSaveLeavesOneWholeStateEarlierOrLater) {
    TempDir dir;
    std::mt19937 gen(20261227);
    constexpr int kKeys = 60;
    long floor = 0;  // the newest state a finished save promised
    for (int round = 0; round < 12; ++round) {
        long start = floor + 1;
        long reported = killMidway(
            [&](auto report) {
                auto storage = eng::detail::makeStorageAt(dir.path().string(), nullptr);
                auto& box = storage->open("settings");
                for (long i = start;; ++i) {
                    for (int k = 0; k < kKeys; ++k) box.set("k" + std::to_string(k), static_cast<double>(i));
                    box.set("label", "state " + std::to_string(i));
                    box.set("odd", i % 2 == 1);
                    if (!box.save()) ::_exit(2);
                    report(i);
                }
            },
            gen);
        ASSERT_GE(reported, start);
        Warnings w;
        auto storage = eng::detail::makeStorageAt(dir.path().string(), w.fn());
        auto& box = storage->open("settings");
        EXPECT_TRUE(w.lines.empty()) << w.lines.front();
        auto state = box.getNumber("k0");
        ASSERT_TRUE(state.has_value());
        long s = static_cast<long>(*state);
        // The state reported saved, or the one being saved when the kill came.
        EXPECT_TRUE(s == reported || s == reported + 1) << s << " vs " << reported;
        for (int k = 1; k < kKeys; ++k) ASSERT_EQ(box.getNumber("k" + std::to_string(k)), *state) << k;
        EXPECT_EQ(box.getText("label"), "state " + std::to_string(s));
        EXPECT_EQ(box.getBool("odd"), s % 2 == 1);
        floor = s;
    }
}

TEST(ServicesFiles, ReadTellsMissingFromFailedAndWritesReplaceWhole) {
    TempDir dir;
    auto files = eng::detail::makeFilesAt((dir.path() / "docs").string());
    EXPECT_EQ(files->read("rating.data").status, Files::ReadStatus::Missing);
    ASSERT_TRUE(files->write("rating.data", "0"));  // creates the folder
    auto r = files->read("rating.data");
    EXPECT_EQ(r.status, Files::ReadStatus::Ok);
    EXPECT_EQ(r.text, "0");
    ASSERT_TRUE(files->write("rating.data", "10"));
    ASSERT_TRUE(files->write("rating.data", "3"));
    EXPECT_EQ(files->read("rating.data").text, "3");
    ASSERT_TRUE(files->write("empty", ""));
    EXPECT_EQ(files->read("empty").status, Files::ReadStatus::Ok);
    // Only the files themselves are left: no temporary files beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "docs"), fs::directory_iterator()), 2);
    EXPECT_EQ(files->path("rating.data"), (dir.path() / "docs" / "rating.data").string());

    // A folder in the file's place can be neither read nor replaced.
    fs::create_directories(dir.path() / "docs" / "blocked");
    EXPECT_EQ(files->read("blocked").status, Files::ReadStatus::Failed);
    EXPECT_FALSE(files->write("blocked", "1"));
    // Names that would leave the folder are refused.
    EXPECT_FALSE(files->write("../escape", "1"));
    EXPECT_EQ(files->read("../escape").status, Files::ReadStatus::Failed);
    EXPECT_FALSE(fs::exists(dir.path() / "escape"));

    // A documents folder that cannot exist.
    spit(dir.path() / "plain", "x");
    auto blocked = eng::detail::makeFilesAt((dir.path() / "plain" / "docs").string());
    EXPECT_FALSE(blocked->write("rating.data", "1"));
    EXPECT_EQ(blocked->read("rating.data").status, Files::ReadStatus::Failed);
}

TEST(ServicesFiles, AKilledWriteLeavesTheOldOrTheNewContent) {
    TempDir dir;
    std::mt19937 gen(5);
    const std::string a(200000, 'a'), b(150000, 'b');
    auto files = eng::detail::makeFilesAt(dir.path().string());
    ASSERT_TRUE(files->write("rating.data", a));
    for (int round = 0; round < 8; ++round) {
        killMidway(
            [&](auto report) {
                auto f = eng::detail::makeFilesAt(dir.path().string());
                for (long i = 1;; ++i) {
                    if (!f->write("rating.data", i % 2 ? b : a)) ::_exit(2);
                    report(i);
                }
            },
            gen);
        auto r = files->read("rating.data");
        ASSERT_EQ(r.status, Files::ReadStatus::Ok);
        EXPECT_TRUE(r.text == a || r.text == b) << "a torn file of " << r.text.size() << " bytes";
    }
}
