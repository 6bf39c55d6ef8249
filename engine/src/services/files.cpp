// Whole text files in the documents folder. A write goes to a file beside the
// target ("<name>.tmp-<pid>"), is flushed to disk, and then renamed over it, so a
// crash leaves either the old or the new content. What a killed write leaves
// behind is removed the first time the folder is used again.
#include "storage_impl.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace eng::detail {
namespace {

bool writeFully(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A plain file name: no folders, no "." or "..".
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

constexpr const char* kTempMark = ".tmp-";

std::string tempName(const std::string& name) { return name + kTempMark + std::to_string(::getpid()); }

// The writer's process id of a temporary file's name, or 0 when the name is not one.
long tempWriter(const std::string& file) {
    auto mark = file.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) return 0;
    const std::string digits = file.substr(mark + std::strlen(kTempMark));
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::strtol(digits.c_str(), nullptr, 10);
}

// Another process that is alive may be in the middle of its own write. This
// process is not: its writes finish before they return, so a file bearing its own
// id is left from an earlier process that had the same id.
bool writerAlive(long pid) {
    if (pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

class DocumentFiles : public Files {
public:
    explicit DocumentFiles(std::string dir) : dir_(std::move(dir)) {}

    std::string path(const std::string& name) const override { return dir_ + "/" + name; }

    ReadResult read(const std::string& name) const override {
        if (dir_.empty() || !plainName(name)) return {ReadStatus::Failed, {}};
        sweep();
        int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return {errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed, {}};
        ReadResult result{ReadStatus::Ok, {}};
        char buf[4096];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) result = {ReadStatus::Failed, {}};  // e.g. a folder of that name
            if (n <= 0) break;
            result.text.append(buf, static_cast<size_t>(n));
        }
        ::close(fd);
        return result;
    }

    bool write(const std::string& name, const std::string& text) override {
        if (!plainName(name) || !makeDirs(dir_)) return false;
        sweep();
        std::string target = path(name);
        std::string temp = path(tempName(name));
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        bool ok = writeFully(fd, text) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
        if (!ok) {
            ::unlink(temp.c_str());
            return false;
        }
        // Make the rename itself durable.
        int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        return true;
    }

private:
    std::string dir_;
    mutable bool swept_ = false;

    // Removes the temporary files of writes that were killed before their rename.
    void sweep() const {
        if (swept_) return;
        DIR* folder = ::opendir(dir_.c_str());
        if (!folder) return;  // not there yet: tried again at the next use
        swept_ = true;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string file = entry->d_name;
            const long writer = tempWriter(file);
            if (writer > 0 && !writerAlive(writer)) ::unlinkat(::dirfd(folder), file.c_str(), 0);
        }
        ::closedir(folder);
    }
};

}  // namespace

std::unique_ptr<Files> makeFilesAt(std::string documentsDir) {
    return std::make_unique<DocumentFiles>(std::move(documentsDir));
}

}  // namespace eng::detail
