// Settings boxes in SQLite: one database file per box, one table of typed values.
// The values in memory are the truth; save() writes all of them in one transaction,
// so a crash leaves either the previous or the new state on disk.
#include "storage_impl.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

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

class SqliteBox : public Box {
public:
    SqliteBox(std::string name, std::string path, WarnFn warn)
        : name_(std::move(name)), path_(std::move(path)), warn_(std::move(warn)) {
        load();
    }
    ~SqliteBox() override { closeDb(); }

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
        if (path_.empty()) {
            warnOnce("settings box \"" + name_ + "\" has no data folder; its values are kept in memory only");
            return false;
        }
        std::string error;
        if (!openDb(error) || !writeAll(error)) {
            warn_("settings box \"" + name_ + "\" could not be saved to " + path_ + ": " + error +
                  "; its values are kept in memory");
            closeDb();  // reopened at the next save, in case the folder has come back
            return false;
        }
        return true;
    }

private:
    std::string name_, path_;
    WarnFn warn_;
    std::map<std::string, BoxValue> values_;
    sqlite3* db_ = nullptr;
    bool warned_ = false;

    void warnOnce(const std::string& line) {
        if (!warned_) warn_(line);
        warned_ = true;
    }

    void closeDb() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    bool exec(const char* sql, std::string& error) {
        char* msg = nullptr;
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            error = msg ? msg : sqlite3_errstr(rc);
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    // Opens the file (creating it and its folder) and makes sure the table exists.
    bool openDb(std::string& error) {
        if (db_) return true;
        auto slash = path_.find_last_of('/');
        if (slash != std::string::npos && !makeDirs(path_.substr(0, slash))) {
            error = "the data folder cannot be created";
            return false;
        }
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            closeDb();
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        // WAL with full sync: a commit is durable when save() returns, and a crash at
        // any point leaves the last committed state.
        return exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                    "CREATE TABLE IF NOT EXISTS box(key TEXT PRIMARY KEY NOT NULL,"
                    " kind INTEGER NOT NULL, num REAL, txt TEXT);",
                    error);
    }

    bool writeAll(std::string& error) {
        if (!exec("BEGIN IMMEDIATE", error)) return false;
        sqlite3_stmt* stmt = nullptr;
        bool ok = exec("DELETE FROM box", error) &&
                  sqlite3_prepare_v2(db_, "INSERT INTO box(key, kind, num, txt) VALUES(?,?,?,?)", -1,
                                     &stmt, nullptr) == SQLITE_OK;
        for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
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
        if (!ok && error.empty()) error = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (ok && exec("COMMIT", error)) return true;
        if (error.empty()) error = sqlite3_errmsg(db_);
        std::string ignored;
        exec("ROLLBACK", ignored);
        return false;
    }

    // Reads the saved values. Any failure other than a missing file sets the file
    // aside and leaves the box empty.
    void load() {
        if (path_.empty() || !exists(path_)) return;
        std::string error;
        bool ok = readAll(error);
        closeDb();  // the next save opens it for writing
        if (ok) return;
        values_.clear();
        std::string aside = setAside();
        warn_("settings box \"" + name_ + "\" could not be read (" + error + "); starting empty" +
              (aside.empty() ? ", and the damaged file could not be moved away"
                             : ", the damaged file is kept as " + aside));
    }

    bool readAll(std::string& error) {
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        rc = sqlite3_step(stmt);
        bool healthy = rc == SQLITE_ROW &&
                       std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") == 0;
        if (!healthy) error = rc == SQLITE_ROW ? "the file is damaged" : sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (!healthy) return false;

        // A database without the table (never saved) is simply empty.
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='box'", -1,
                               &stmt, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        bool hasTable = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        if (!hasTable) return true;

        if (sqlite3_prepare_v2(db_, "SELECT key, kind, num, txt FROM box", -1, &stmt, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            int numType = sqlite3_column_type(stmt, 2);
            bool numeric = numType == SQLITE_FLOAT || numType == SQLITE_INTEGER;
            // A row whose value does not match its kind is left out: it reads as missing.
            switch (sqlite3_column_int(stmt, 1)) {
            case kNumber:
                if (numeric) values_[key] = sqlite3_column_double(stmt, 2);
                break;
            case kBool:
                // The REAL column hands 0 and 1 back as numbers of either storage class.
                if (numeric && (sqlite3_column_double(stmt, 2) == 0 || sqlite3_column_double(stmt, 2) == 1))
                    values_[key] = sqlite3_column_double(stmt, 2) == 1;
                break;
            case kText:
                if (sqlite3_column_type(stmt, 3) == SQLITE_TEXT)
                    values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)),
                                               static_cast<size_t>(sqlite3_column_bytes(stmt, 3)));
                break;
            default:
                break;
            }
        }
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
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
    SqliteStorage(std::string dir, WarnFn warn) : dir_(std::move(dir)), warn_(std::move(warn)) {}
    Box& open(const std::string& name) override {
        auto it = boxes_.find(name);
        if (it == boxes_.end()) {
            std::string path = dir_.empty() ? "" : dir_ + "/" + fileStem(name) + ".db";
            it = boxes_.emplace(name, std::make_unique<SqliteBox>(name, path, warn_)).first;
        }
        return *it->second;
    }

private:
    std::string dir_;
    WarnFn warn_;
    std::map<std::string, std::unique_ptr<SqliteBox>> boxes_;
};

}  // namespace

std::unique_ptr<Storage> makeStorageAt(std::string dataDir, WarnFn warn) {
    return std::make_unique<SqliteStorage>(std::move(dataDir), std::move(warn));
}

}  // namespace detail
}  // namespace eng
