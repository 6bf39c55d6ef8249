// Settings boxes in SQLite: one database file per box, one table of typed values.
// The values in memory are the truth; save() writes all of them in one transaction,
// so a crash leaves either the previous or the new state on disk.
//
// Opening tells three troubles apart, since only one of them may cost a file:
// - a file whose content is damaged (not a database, or failing SQLite's integrity
//   check) is set aside and the box starts empty;
// - a file that cannot be opened for writing (read-only file or folder, a full
//   disk) is read read-only: the box holds the saved values, and saves fail until
//   it is writable;
// - a file that cannot be read at all (no permission, a folder in its place, locked)
//   is left as it is: the box runs on the game's defaults in memory and never
//   writes over the file during this run, so the saved choices come back later.
#include "storage_impl.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace eng {

std::optional<double> Box::getNumber(const std::string& key) const {
    auto v = get(key);
    if (v && std::holds_alternative<double>(*v)) return std::get<double>(*v);
    return std::nullopt;
}

std::optional<bool> Box::getBool(const std::string& key) const {
    auto v = get(key);
    if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
    return std::nullopt;
}

std::optional<std::string> Box::getText(const std::string& key) const {
    auto v = get(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return std::nullopt;
}

namespace detail {

bool makeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat st{};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    auto slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeDirs(dir.substr(0, slash))) return false;
    return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

namespace {

// ---- SQLite handles, each owned by one object ----

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// What went wrong with a file, as far as the box is concerned.
enum class Trouble { None, Damaged, Inaccessible };

struct Failure {
    Trouble trouble = Trouble::None;
    std::string error;
    explicit operator bool() const { return trouble != Trouble::None; }
};

// Damage is what SQLite says of the content; anything else (permissions, locks,
// missing journal files, I/O) says nothing about the values in the file.
Failure failureOf(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
    return {damaged ? Trouble::Damaged : Trouble::Inaccessible, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

Statement prepare(sqlite3* db, const char* sql, Failure& failure) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) failure = failureOf(db, rc);
    return stmt;
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Kinds of stored value, as written in the "kind" column.
enum Kind { kNumber = 0, kBool = 1, kText = 2 };

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

bool exists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

// Box names become file names: anything but letters, digits, '-', '_' and '.' is
// replaced, so a name can never leave the data folder.
std::string fileStem(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || (c == '.' && !out.empty());
        out += ok ? c : '_';
    }
    return out.empty() ? "_" : out;
}

// "file:" URI of a path, for opening a file that nothing may change while we read it.
std::string immutableUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

class SqliteBox : public Box {
public:
    SqliteBox(std::string name, std::string path, WarnFn warn, SavedFn saved)
        : name_(std::move(name)), path_(std::move(path)), warn_(std::move(warn)), saved_(std::move(saved)) {
        load();
    }

    void set(const std::string& key, BoxValue value) override { values_[key] = std::move(value); }
    void setIfMissing(const std::string& key, BoxValue value) override {
        values_.try_emplace(key, std::move(value));
    }
    std::optional<BoxValue> get(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    bool save() override {
        const bool ok = write();
        if (saved_) saved_(name_, ok);
        return ok;
    }

private:
    bool write() {
        if (path_.empty()) {
            failSave("it has no data folder; its values are kept in memory only");
            return false;
        }
        // The saved choices were never read: writing now would replace them.
        if (state_ == State::Unread) return false;
        if (state_ == State::DamagedInPlace) {
            if (setAside().empty()) {
                failSave("the damaged file " + path_ + " cannot be moved away; its values are kept in memory");
                return false;
            }
            state_ = State::Fresh;
        }
        std::string error;
        if (!openForWriting(error) || !writeAll(error)) {
            db_.reset();  // reopened at the next save, in case the folder has come back
            failSave("it could not be saved to " + path_ + ": " + error + "; its values are kept in memory");
            return false;
        }
        state_ = State::Written;
        saveFailing_ = false;
        return true;
    }

    enum class State {
        Fresh,           // no file yet (or an empty one): the first save makes it
        Written,         // read or written through a writable handle
        ReadOnly,        // read, but the file or folder refused writing
        Unread,          // could not be read: never written during this run
        DamagedInPlace,  // damaged and not yet moved away: moved before the next save
    };

    std::string name_, path_;
    WarnFn warn_;
    SavedFn saved_;
    std::map<std::string, BoxValue> values_;
    Database db_;  // open for writing between saves
    State state_ = State::Fresh;
    bool saveFailing_ = false;  // a failed save has been reported and none has worked since

    void warn(const std::string& what) {
        if (warn_) warn_("settings box \"" + name_ + "\": " + what);
    }

    // One line per run of failing saves, not one per save.
    void failSave(const std::string& what) {
        if (!saveFailing_) warn(what);
        saveFailing_ = true;
    }

    // Opens the file (creating it and its folder) and makes sure the table exists.
    bool openForWriting(std::string& error) {
        if (db_) return true;
        auto slash = path_.find_last_of('/');
        if (slash != std::string::npos && !makeDirs(path_.substr(0, slash))) {
            error = "the data folder cannot be created";
            return false;
        }
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Database db(raw);
        if (rc != SQLITE_OK) {
            error = failureOf(db.get(), rc).error;
            return false;
        }
        if (sqlite3_db_readonly(db.get(), "main") == 1) {
            error = "the file is read-only";
            return false;
        }
        sqlite3_busy_timeout(db.get(), 2000);
        // WAL with full sync: a commit is durable when save() returns, and a crash at
        // any point leaves the last committed state.
        if (!exec(db.get(),
                  "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                  "CREATE TABLE IF NOT EXISTS box(key TEXT PRIMARY KEY NOT NULL,"
                  " kind INTEGER NOT NULL, num REAL, txt TEXT);",
                  error))
            return false;
        db_ = std::move(db);
        return true;
    }

    bool writeAll(std::string& error) {
        sqlite3* db = db_.get();
        if (!exec(db, "BEGIN IMMEDIATE", error)) return false;
        Failure failure;
        Statement insert = prepare(db, "INSERT INTO box(key, kind, num, txt) VALUES(?,?,?,?)", failure);
        bool ok = !failure && exec(db, "DELETE FROM box", error);
        for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
            sqlite3_stmt* stmt = insert.get();
            sqlite3_reset(stmt);
            sqlite3_bind_text(stmt, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
            const BoxValue& v = it->second;
            if (auto* d = std::get_if<double>(&v)) {
                sqlite3_bind_int(stmt, 2, kNumber);
                sqlite3_bind_double(stmt, 3, *d);
                sqlite3_bind_null(stmt, 4);
            } else if (auto* b = std::get_if<bool>(&v)) {
                sqlite3_bind_int(stmt, 2, kBool);
                sqlite3_bind_int(stmt, 3, *b ? 1 : 0);
                sqlite3_bind_null(stmt, 4);
            } else {
                const auto& s = std::get<std::string>(v);
                sqlite3_bind_int(stmt, 2, kText);
                sqlite3_bind_null(stmt, 3);
                sqlite3_bind_text(stmt, 4, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
            ok = sqlite3_step(stmt) == SQLITE_DONE;
        }
        if (failure) error = failure.error;
        if (!ok && error.empty()) error = sqlite3_errmsg(db);
        insert.reset();
        if (ok && exec(db, "COMMIT", error)) return true;
        std::string ignored;
        exec(db, "ROLLBACK", ignored);
        return false;
    }

    // Reads the saved values, telling damage from a file that cannot be read.
    void load() {
        if (path_.empty()) return;
        struct stat st{};
        if (::stat(path_.c_str(), &st) != 0) {
            if (errno == ENOENT) return;  // first launch: nothing saved yet
            return unreadable(std::strerror(errno));
        }
        if (!S_ISREG(st.st_mode))
            return unreadable(S_ISDIR(st.st_mode) ? "a folder stands in its place" : "it is not a plain file");
        if (int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            ::close(fd);
        } else {
            return unreadable(std::strerror(errno));
        }
        if (st.st_size == 0) {
            warn(path_ + " is an empty file; starting as a fresh box");
            return;
        }

        // Through a writable handle first. A file or folder that refuses writing is
        // read as a file that nothing changes, which creates no journal files beside
        // it (SQLite would make them read-only, like the file, and so block the saves
        // once the file is writable again); where a write-ahead log is waiting, it is
        // read through a read-only handle so that the log's values count. An empty
        // log holds no values: a writable open that failed half-way (on a full disk,
        // where the log's index cannot be made) leaves one behind.
        bool writable = false;
        Failure failure = readWith(path_, SQLITE_OPEN_READWRITE, &writable);
        std::string readOnlyWhy;
        if (failure.trouble == Trouble::Inaccessible) {
            readOnlyWhy = whyNotWritable(failure.error);
            struct stat log{};
            const bool logWaiting = ::lstat((path_ + "-wal").c_str(), &log) == 0 && log.st_size > 0;
            Failure readOnly = logWaiting
                                   ? readWith(path_, SQLITE_OPEN_READONLY, nullptr)
                                   : readWith(immutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (readOnly.trouble == Trouble::Inaccessible) return unreadable(failure.error);
            failure = readOnly;
        }
        if (failure.trouble == Trouble::Damaged) return damaged(failure.error);
        if (writable) {
            state_ = State::Written;
            return;
        }
        state_ = State::ReadOnly;
        warn(path_ + " cannot be written (" + readOnlyWhy +
             "); the saved values are read, and changes cannot be saved until it can be (they are kept in memory)");
        saveFailing_ = true;  // said once here, not again at every failed save
    }

    std::string whyNotWritable(const std::string& error) const {
        if (::access(path_.c_str(), W_OK) != 0) return "the file is read-only";
        auto slash = path_.find_last_of('/');
        std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash + (slash == 0));
        if (::access(folder.c_str(), W_OK) != 0) return "its folder is read-only";
        return error;
    }

    void unreadable(const std::string& why) {
        values_.clear();
        state_ = State::Unread;
        warn(path_ + " cannot be read (" + why +
             "); the game runs on its defaults in memory and leaves the file as it is");
    }

    void damaged(const std::string& why) {
        values_.clear();
        std::string aside = setAside();
        state_ = aside.empty() ? State::DamagedInPlace : State::Fresh;
        warn(path_ + " is damaged (" + why + "); starting empty" +
             (aside.empty() ? ", and the damaged file could not be moved away yet"
                            : ", the damaged file is kept as " + aside));
    }

    // Reads every row through a handle opened with these flags; on failure the box
    // is left empty and the failure says whether the content is damaged. With
    // `writable`, a handle that could not open the file for writing reads nothing.
    Failure readWith(const std::string& target, int flags, bool* writable) {
        values_.clear();
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(target.c_str(), &raw, flags, nullptr);
        Database db(raw);
        if (rc != SQLITE_OK) return failureOf(db.get(), rc);
        if (writable && sqlite3_db_readonly(db.get(), "main") != 0)
            return {Trouble::Inaccessible, "the file is read-only"};
        sqlite3_busy_timeout(db.get(), 2000);
        Failure failure = readRows(db.get());
        if (failure) values_.clear();
        if (writable) *writable = !failure;
        return failure;
    }

    Failure readRows(sqlite3* db) {
        Failure failure;
        // The whole structure, pages and indexes alike: damage that leaves the file
        // readable (a key changed in the table but not in its index) is found here.
        {
            Statement check = prepare(db, "PRAGMA integrity_check", failure);
            if (failure) return failure;
            int rc = sqlite3_step(check.get());
            if (rc != SQLITE_ROW) return failureOf(db, rc);
            std::string verdict = columnText(check.get(), 0);
            if (verdict != "ok") return {Trouble::Damaged, "the file is damaged: " + verdict};
        }

        // A database without the table (never saved) is simply empty.
        {
            Statement table = prepare(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='box'", failure);
            if (failure) return failure;
            int rc = sqlite3_step(table.get());
            if (rc == SQLITE_DONE) return {};
            if (rc != SQLITE_ROW) return failureOf(db, rc);
        }

        Statement rows = prepare(db, "SELECT key, kind, num, txt FROM box", failure);
        if (failure) return failure;
        sqlite3_stmt* stmt = rows.get();
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
            std::string key = columnText(stmt, 0);
            int numType = sqlite3_column_type(stmt, 2);
            bool numeric = numType == SQLITE_FLOAT || numType == SQLITE_INTEGER;
            double num = sqlite3_column_double(stmt, 2);
            // A row whose value does not match its kind is left out: it reads as missing.
            switch (sqlite3_column_int(stmt, 1)) {
            case kNumber:
                if (numeric) values_[key] = num;
                break;
            case kBool:
                // The REAL column hands 0 and 1 back as numbers of either storage class.
                if (numeric && (num == 0 || num == 1)) values_[key] = num == 1;
                break;
            case kText:
                if (sqlite3_column_type(stmt, 3) == SQLITE_TEXT) values_[key] = columnText(stmt, 3);
                break;
            default:
                break;
            }
        }
        if (rc != SQLITE_DONE) return failureOf(db, rc);
        return {};
    }

    // Renames the file (and the journal files beside it) to the first free
    // "<file>.damaged", "<file>.damaged-2", ...; returns the new name, or "" on failure.
    std::string setAside() {
        std::string aside = path_ + ".damaged";
        for (int n = 2; exists(aside) && n < 1000; ++n) aside = path_ + ".damaged-" + std::to_string(n);
        if (::rename(path_.c_str(), aside.c_str()) != 0) return "";
        for (const char* side : kSidecars) {
            std::string from = path_ + side;
            if (exists(from)) ::rename(from.c_str(), (aside + side).c_str());
        }
        return aside;
    }
};

class SqliteStorage : public Storage {
public:
    SqliteStorage(std::string dir, WarnFn warn, SavedFn saved)
        : dir_(std::move(dir)), warn_(std::move(warn)), saved_(std::move(saved)) {}
    Box& open(const std::string& name) override {
        auto it = boxes_.find(name);
        if (it == boxes_.end()) {
            std::string path = dir_.empty() ? "" : dir_ + "/" + fileStem(name) + ".db";
            it = boxes_.emplace(name, std::make_unique<SqliteBox>(name, path, warn_, saved_)).first;
        }
        return *it->second;
    }

private:
    std::string dir_;
    WarnFn warn_;
    SavedFn saved_;
    std::map<std::string, std::unique_ptr<SqliteBox>> boxes_;
};

}  // namespace

std::unique_ptr<Storage> makeStorageAt(std::string dataDir, WarnFn warn, SavedFn saved) {
    return std::make_unique<SqliteStorage>(std::move(dataDir), std::move(warn), std::move(saved));
}

}  // namespace detail
}  // namespace eng
