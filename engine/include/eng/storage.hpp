#pragma once
// Named persistent key-value boxes in SQLite, in the private data folder.
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace eng {

using BoxValue = std::variant<double, bool, std::string>;

class Box {
public:
    virtual ~Box() = default;
    virtual void set(const std::string& key, BoxValue value) = 0;
    virtual void setIfMissing(const std::string& key, BoxValue value) = 0;
    virtual std::optional<BoxValue> get(const std::string& key) const = 0;
    // Typed reads: a missing value or one of another type reads as nullopt.
    std::optional<double> getNumber(const std::string& key) const;
    std::optional<bool> getBool(const std::string& key) const;
    std::optional<std::string> getText(const std::string& key) const;
    // Writes every value in one transaction; false (values kept in memory) on failure,
    // and always false for a box whose file could not be read (it is never replaced).
    virtual bool save() = 0;
};

class Storage {
public:
    virtual ~Storage() = default;
    // Opens (or returns the already open) box of that name. Each trouble with its
    // file is logged in one line: a damaged file is set aside and the box starts
    // empty; an empty file is a fresh box; a file that cannot be written is read and
    // saves fail until it can; a file that cannot be read is left alone and the box
    // starts empty in memory.
    virtual Box& open(const std::string& name) = 0;
};

// Whole text files in the documents folder; writes are atomic (write aside, flush,
// rename), and the first use of the folder removes what killed writes left.
class Files {
public:
    virtual ~Files() = default;
    enum class ReadStatus { Ok, Missing, Failed };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;
    };
    virtual ReadResult read(const std::string& name) const = 0;
    virtual bool write(const std::string& name, const std::string& text) = 0;
    virtual std::string path(const std::string& name) const = 0;
};

}  // namespace eng
