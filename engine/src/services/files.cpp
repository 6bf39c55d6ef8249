// Whole files written in one piece, and the text files of the documents folder.
// A write goes to a file beside the target ("<name>.tmp-<pid>"), is flushed to
// disk, and then renamed over it, so a crash or a full disk leaves either the old
// or the new content, never a part. What a killed write leaves behind in the
// documents folder is removed the first time the folder is used again.
#include "../services.hpp"
#include "storage_impl.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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

}  // namespace

bool writeWhole(const std::string& path, const std::string& bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Through a link, the file it leads to is replaced, not the link; a folder or
    // a device in the file's place is never replaced.
    std::string target = path;
    if (struct stat st{}; ::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail("a folder is in its place");
        if (!S_ISREG(st.st_mode)) return fail("it is not a plain file");
        std::error_code ec;
        if (const auto real = std::filesystem::canonical(path, ec); !ec) target = real.string();
    }
    const std::string temp = tempName(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    bool ok = writeFully(fd, bytes) && ::fsync(fd) == 0;
    int why = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(std::strerror(why));
    }
    // Make the rename itself durable.
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

ReadTrouble readWhole(const std::string& path, std::string& text, bool pipes, size_t most) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (pipes ? 0 : O_NONBLOCK));
    if (fd < 0) return {errno == ENOENT ? ReadTrouble::Missing : ReadTrouble::Unreadable, std::strerror(errno)};
    ReadTrouble trouble;
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        trouble = {ReadTrouble::Unreadable, std::strerror(errno)};
    else if (S_ISDIR(st.st_mode))
        trouble.kind = ReadTrouble::Folder;
    else if (!S_ISREG(st.st_mode) && !(pipes && S_ISFIFO(st.st_mode)))
        trouble.kind = ReadTrouble::NotAFile;
    char buf[65536];
    while (trouble.kind == ReadTrouble::None) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) trouble = {ReadTrouble::Unreadable, std::strerror(errno)};
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > most) trouble.kind = ReadTrouble::TooLarge;
    }
    ::close(fd);
    return trouble;
}

namespace {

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
        return writeWhole(path(name), text, nullptr);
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
