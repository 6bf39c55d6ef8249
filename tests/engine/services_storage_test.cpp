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
#include <optional>
#include <random>
#include <sstream>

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
    // The next launch's first use of the folder clears what the killed writes left.
    eng::detail::makeFilesAt(dir.path().string())->read("rating.data");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"rating.data"});
}

TEST(ServicesFiles, LeftoversOfWritesThatDiedAreRemovedAtTheNextUse) {
    TempDir dir;
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = "rating.data.tmp-" + std::to_string(gone);
    const std::string mine = "rating.data.tmp-" + std::to_string(::getpid());  // an earlier process's id
    const std::string live = "rating.data.tmp-" + std::to_string(::getppid());  // may be writing now
    const std::vector<std::string> unrelated = {"rating.data", "notes.tmp-12x", "photo.tmp-", ".tmp-12",
                                                "rating.data.tmp"};
    for (const auto& name : unrelated) spit(dir.path() / name, "keep");
    for (const auto& name : {dead, mine, live}) spit(dir.path() / name, "half a wri");

    auto files = eng::detail::makeFilesAt(dir.path().string());
    EXPECT_EQ(files->read("rating.data").text, "keep");
    EXPECT_FALSE(fs::exists(dir.path() / dead));
    EXPECT_FALSE(fs::exists(dir.path() / mine));
    EXPECT_TRUE(fs::exists(dir.path() / live)) << "a writer that is alive keeps its file";
    for (const auto& name : unrelated) EXPECT_EQ(slurp(dir.path() / name), "keep") << name;
}

// ---- What a launch makes of the settings file it finds ----
//
// Each row puts a file (or something else) where the settings box lives, with
// the player's own choices in it where there is a file to read: 16 pieces, no
// background help, no outline. A launch then does what start-up does (defaults
// only where a value is missing, then a save), the folder is made usable again
// and the box saved once more, as leaving the title does; a second launch looks
// at what the first one left.
//
// File modes are not enforced for root, so as root the launches run in a child
// that has dropped to an unprivileged user owning the folder.
namespace {

constexpr uid_t kNobody = 65534;

// What one launch shows the player and what it said.
struct Seen {
    double pieces = 0;
    bool backhelp = false, outline = false;
    bool saved = false;
    std::vector<std::string> warnings;
};

struct Outcome {
    Seen first;
    bool untouchedWhileBlocked = false;  // the file's bytes as they were, after the first launch
    bool resaved = false;                // the save once the folder is usable again
    size_t warningsAfterResave = 0;      // the first launch's warnings, and any from that save
    Seen next;
};

const Seen kChoices = {16, false, false, true, {}};
const Seen kDefaults = {9, true, true, true, {}};

// The start-up steps that matter here: defaults where missing, then a save.
Seen launch(eng::Box& box, const std::vector<std::string>& warnings) {
    box.setIfMissing("numberofpieces", 9.0);
    box.setIfMissing("backhelp", true);
    box.setIfMissing("outline", true);
    box.set("started", true);
    Seen s;
    s.saved = box.save();
    s.pieces = box.getNumber("numberofpieces").value_or(-1);
    s.backhelp = box.getBool("backhelp").value_or(false);
    s.outline = box.getBool("outline").value_or(false);
    s.warnings = warnings;
    return s;
}

std::string encode(const Seen& s) {
    std::string out = std::to_string(s.pieces) + "\n" + std::to_string(s.backhelp) + std::to_string(s.outline) +
                      std::to_string(s.saved) + "\n" + std::to_string(s.warnings.size()) + "\n";
    for (const auto& w : s.warnings) out += w + "\n";
    return out;
}

Seen decode(std::istream& in) {
    Seen s;
    std::string line, flags;
    std::getline(in, line);
    s.pieces = std::stod(line);
    std::getline(in, flags);
    s.backhelp = flags.at(0) == '1';
    s.outline = flags.at(1) == '1';
    s.saved = flags.at(2) == '1';
    std::getline(in, line);
    s.warnings.resize(std::stoul(line));
    for (auto& w : s.warnings) std::getline(in, w);
    return s;
}

struct BoxCase {
    const char* name;
    bool needsModes;                      // only meaningful where file modes are enforced
    std::function<void(const fs::path& data, const fs::path& file)> make, block, unblock;
    Seen sees;                            // on the first launch
    const char* says;                     // in its one warning
    bool keptWhileBlocked;                // the first launch leaves the file byte for byte
    bool resaves;
    Seen nextSees;                        // on the second launch
    const char* aside;                    // what "settings.db.damaged" holds: "" none, "original"
    bool folderStays;                     // a folder is still where the file goes
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

// A box file holding the player's choices (and, with `filler`, many more keys).
std::string choicesFile(const fs::path& data, int filler = 0) {
    const fs::path scratch = data.parent_path() / "scratch";
    fs::create_directories(scratch);
    {
        auto storage = eng::detail::makeStorageAt(scratch.string(), nullptr);
        auto& box = storage->open("settings");
        box.set("numberofpieces", 16.0);
        box.set("backhelp", false);
        box.set("outline", false);
        for (int i = 0; i < filler; ++i) box.set("key" + std::to_string(i), std::string(100, 'x'));
        EXPECT_TRUE(box.save());
    }
    std::string bytes = slurp(scratch / "settings.db");
    fs::remove_all(scratch);
    return bytes;
}

void chmodTo(const fs::path& p, fs::perms mode) { fs::permissions(p, mode, fs::perm_options::replace); }

constexpr auto kOpenFolder = fs::perms::all;
constexpr auto kOpenFile = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
constexpr auto kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
constexpr auto kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

auto noChange = [](const fs::path&, const fs::path&) {};

// The disk of the child that runs the launches: full while blocked.
std::optional<enginetest::FullDisk> fullDisk;

const BoxCase kBoxCases[] = {
    {"ReadOnlyFolder", true, [](auto&, auto& file) { spit(file, choicesFile(file.parent_path())); },
     [](auto& data, auto&) { chmodTo(data, kReadOnlyFolder); },
     [](auto& data, auto&) { chmodTo(data, kOpenFolder); },
     {16, false, false, false, {}}, "cannot be written", true, true, kChoices, "", false},
    {"ReadOnlyFile", true, [](auto&, auto& file) { spit(file, choicesFile(file.parent_path())); },
     [](auto&, auto& file) { chmodTo(file, kReadOnlyFile); },
     [](auto&, auto& file) { chmodTo(file, kOpenFile); },
     {16, false, false, false, {}}, "cannot be written", true, true, kChoices, "", false},
    {"UnreadableFile", true, [](auto&, auto& file) { spit(file, choicesFile(file.parent_path())); },
     [](auto&, auto& file) { chmodTo(file, fs::perms::none); },
     [](auto&, auto& file) { chmodTo(file, kOpenFile); },
     {9, true, true, false, {}}, "cannot be read", true, false, kChoices, "", false},
    {"EmptyFile", false, [](auto&, auto& file) { spit(file, ""); }, noChange, noChange,
     kDefaults, "empty file", false, true, kDefaults, "", false},
    {"RandomBytes", false, [](auto&, auto& file) { spit(file, randomBytes(8192, 7)); }, noChange, noChange,
     kDefaults, "damaged", false, true, kDefaults, "original", false},
    {"Truncated", false,
     [](auto&, auto& file) { spit(file, choicesFile(file.parent_path(), 300).substr(0, 4096 + 100)); },
     noChange, noChange, kDefaults, "damaged", false, true, kDefaults, "original", false},
    // One letter of a key changed in the table but not in its index: the file still
    // reads, and "outline" would silently be missing (so on).
    {"KeyDamagedInTheTable", false,
     [](auto&, auto& file) {
         std::string bytes = choicesFile(file.parent_path());
         auto at = bytes.find("outline", 4096);
         ASSERT_NE(at, std::string::npos);
         ASSERT_LT(at, 8192u) << "the table's page";
         bytes[at + 6] = 'f';
         spit(file, bytes);
     },
     noChange, noChange, kDefaults, "damaged", false, true, kDefaults, "original", false},
    // The failed read-write open leaves an empty log beside the file; the values
    // are read all the same, and nothing is written until the disk has room.
    {"FullDisk", false, [](auto&, auto& file) { spit(file, choicesFile(file.parent_path())); },
     [](auto&, auto&) { fullDisk.emplace(); }, [](auto&, auto&) { fullDisk.reset(); },
     {16, false, false, false, {}}, "cannot be written (disk I/O error)", true, true, kChoices, "", false},
    {"AFolderInItsPlace", false, [](auto&, auto& file) { fs::create_directories(file / "inside"); }, noChange,
     noChange, {9, true, true, false, {}}, "a folder stands in its place", false, false,
     {9, true, true, false, {}}, "", true},
};

class SettingsFileCase : public ::testing::TestWithParam<BoxCase> {};

TEST_P(SettingsFileCase, WhatThePlayerSeesAndWhatStaysOnDisk) {
    const BoxCase& c = GetParam();
    const bool root = ::geteuid() == 0;
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path file = data / "settings.db";
    fs::create_directories(data);
    c.make(data, file);
    if (HasFatalFailure()) return;
    const std::string original = fs::is_regular_file(file) ? slurp(file) : "";
    chmodTo(dir.path(), kOpenFolder);
    chmodTo(data, kOpenFolder);
    if (fs::is_regular_file(file)) chmodTo(file, kOpenFile);
    if (root) {
        for (const auto& p : fs::recursive_directory_iterator(dir.path()))
            ASSERT_EQ(::lchown(p.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::lchown(dir.path().c_str(), kNobody, kNobody), 0);
    }

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(c.needsModes ? 77 : 78);
        Outcome o;
        std::vector<std::string> warnings;
        {
            auto storage = eng::detail::makeStorageAt(
                data.string(), [&](const std::string& l) { warnings.push_back(l); });
            c.block(data, file);
            auto& box = storage->open("settings");
            o.first = launch(box, warnings);
            c.unblock(data, file);
            o.untouchedWhileBlocked = fs::is_regular_file(file) && slurp(file) == original;
            box.set("puzzleplace", 300.0);
            o.resaved = box.save();
            o.warningsAfterResave = warnings.size();
        }
        warnings.clear();
        auto storage = eng::detail::makeStorageAt(data.string(), [&](const std::string& l) { warnings.push_back(l); });
        o.next = launch(storage->open("settings"), warnings);
        std::string report = encode(o.first) + std::to_string(o.untouchedWhileBlocked) +
                             std::to_string(o.resaved) + "\n" + std::to_string(o.warningsAfterResave) + "\n" +
                             encode(o.next);
        ssize_t n = ::write(fds[1], report.data(), report.size());
        ::_exit(n == static_cast<ssize_t>(report.size()) ? 0 : 3);
    }
    ::close(fds[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "running as root, and the child cannot drop to an unprivileged user, so file modes "
                        "are not enforced";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the launches in the child failed";

    std::istringstream in(report);
    Outcome o;
    o.first = decode(in);
    std::string flags, line;
    std::getline(in, flags);
    o.untouchedWhileBlocked = flags.at(0) == '1';
    o.resaved = flags.at(1) == '1';
    std::getline(in, line);
    o.warningsAfterResave = std::stoul(line);
    o.next = decode(in);

    // What the player sees on the first launch, and the one line that says why.
    EXPECT_EQ(o.first.pieces, c.sees.pieces);
    EXPECT_EQ(o.first.backhelp, c.sees.backhelp);
    EXPECT_EQ(o.first.outline, c.sees.outline);
    EXPECT_EQ(o.first.saved, c.sees.saved);
    ASSERT_EQ(o.first.warnings.size(), 1u) << (o.first.warnings.empty() ? "" : o.first.warnings[1]);
    EXPECT_NE(o.first.warnings[0].find(c.says), std::string::npos) << o.first.warnings[0];
    EXPECT_NE(o.first.warnings[0].find(file.string()), std::string::npos) << "names the file";
    EXPECT_EQ(o.warningsAfterResave, 1u) << "a failed save says nothing more";
    if (c.keptWhileBlocked) {
        EXPECT_TRUE(o.untouchedWhileBlocked);
    }
    EXPECT_EQ(o.resaved, c.resaves);

    // The next launch: the player's choices are back wherever they were on disk.
    EXPECT_EQ(o.next.pieces, c.nextSees.pieces);
    EXPECT_EQ(o.next.backhelp, c.nextSees.backhelp);
    EXPECT_EQ(o.next.outline, c.nextSees.outline);
    EXPECT_EQ(o.next.saved, c.nextSees.saved);

    // On disk.
    const fs::path aside = data / "settings.db.damaged";
    if (std::string(c.aside) == "original") {
        EXPECT_EQ(slurp(aside), original) << "the damaged file is kept whole";
    } else {
        EXPECT_FALSE(fs::exists(aside)) << "nothing was set aside";
    }
    EXPECT_FALSE(fs::exists(data / "settings.db.damaged-2"));
    if (c.folderStays) {
        EXPECT_TRUE(fs::is_directory(file / "inside")) << "the folder is left as it was";
    } else {
        EXPECT_TRUE(fs::is_regular_file(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, SettingsFileCase, ::testing::ValuesIn(kBoxCases));

}  // namespace
