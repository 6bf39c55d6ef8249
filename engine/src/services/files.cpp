// Whole text files in the documents folder. A write goes to a file beside the
// target, is flushed to disk, and then renamed over it, so a crash leaves either
// the old or the new content.
#include "storage_impl.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

class DocumentFiles : public Files {
public:
    explicit DocumentFiles(std::string dir) : dir_(std::move(dir)) {}

    std::string path(const std::string& name) const override { return dir_ + "/" + name; }

    ReadResult read(const std::string& name) const override {
        if (dir_.empty() || !plainName(name)) return {ReadStatus::Failed, {}};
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
        std::string target = path(name);
        std::string temp = target + ".tmp-" + std::to_string(::getpid());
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
};

}  // namespace

std::unique_ptr<Files> makeFilesAt(std::string documentsDir) {
    return std::make_unique<DocumentFiles>(std::move(documentsDir));
}

}  // namespace eng::detail
