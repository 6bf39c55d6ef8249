#pragma once
// Storage and documents files without an engine around them, so that tests (and a
// forked child that is killed mid-save) can drive them directly.
#include <eng/storage.hpp>

#include <functional>
#include <memory>
#include <string>

namespace eng::detail {

using WarnFn = std::function<void(const std::string&)>;
// Told after every save of a box: its name, and whether it was written.
using SavedFn = std::function<void(const std::string& box, bool saved)>;

// Boxes live in "<dataDir>/<name>.db". An empty dataDir keeps every box in memory
// only (save then reports failure).
std::unique_ptr<Storage> makeStorageAt(std::string dataDir, WarnFn warn, SavedFn saved = nullptr);
std::unique_ptr<Files> makeFilesAt(std::string documentsDir);

// Creates a folder and its parents; true when it exists afterwards.
bool makeDirs(const std::string& dir);

}  // namespace eng::detail
