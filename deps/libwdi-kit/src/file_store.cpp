/*
 * Does the kit's file work on plain POSIX calls: creating folders, replacing a file atomically and
 * reading one up to a size limit. Each failed call is logged with its path and mapped from errno
 * to a kit result code, so errno has to survive from the failing call until Fail reads it. Nothing
 * here throws away a failed write silently: the old target stays in place and the caller gets the
 * code.
 */
#include "file_store.h"

#include "kit_log.h"
#include "libwdi_kit/wdi.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace wdi_kit {

namespace {

// write may take only part of the data, so the loop goes on from what is done. A return of 0 sets
// no errno, so EIO is filled in for the caller's message.
bool WriteAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

int Fail(const std::string& what, const std::string& path) {
    // Saved first, since building the message and logging it may change errno.
    const int error = errno;
    Log(WDI_LOG_LEVEL_ERROR, what + " " + path + ": " + ErrnoText(error));
    return ResultFromErrno(error);
}

}  // namespace

int ResultFromErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOTDIR:
            return WDI_ERROR_ACCESS;
        case ENOENT:
            return WDI_ERROR_NOT_FOUND;
        case ENOMEM:
            return WDI_ERROR_RESOURCE;
        case EINTR:
            return WDI_ERROR_INTERRUPTED;
        default:
            return WDI_ERROR_IO;
    }
}

int MakeFolders(const std::string& path) {
    // The search starts at 1 to skip a leading slash: "/a/b" makes "/a", then "/a/b" when no slash
    // is left and substr takes the whole path.
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            return Fail("cannot create folder", part);
        }
        if (slash == std::string::npos) break;
    }
    struct stat info;
    // EEXIST above is also reported for a regular file, so the final path is checked to be a
    // folder. An empty path makes nothing and fails here.
    if (::stat(path.c_str(), &info) != 0) return Fail("cannot open folder", path);
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return Fail("cannot use folder", path);
    }
    return WDI_SUCCESS;
}

int WriteFileAtomically(const std::string& folder, const std::string& name, const std::string& content) {
    const std::string target = folder + "/" + name;
    // The temporary file sits in the target's folder because rename cannot cross file systems.
    std::string temporary = folder + "/." + name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return Fail("cannot write", target);
    // mkstemp creates the file with mode 0600, which other users could not read. fsync comes
    // before the rename so that the new name does not appear ahead of its data.
    bool written = WriteAll(fd, content) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close may overwrite errno, so the first error is kept; an error from close counts only if
    // all went well before.
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        errno = error;
        const int result = Fail("cannot write", target);
        ::unlink(temporary.c_str());
        return result;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // Fail runs before the unlink, which could replace errno.
        const int result = Fail("cannot replace", target);
        ::unlink(temporary.c_str());
        return result;
    }
    Log(WDI_LOG_LEVEL_DEBUG, "wrote " + target);
    return WDI_SUCCESS;
}

int ReadSmallFile(const std::string& path, size_t max_bytes, std::string* content) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail("cannot read", path);
    content->clear();
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int result = Fail("cannot read", path);
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        content->append(buffer.data(), static_cast<size_t>(n));
        // Counts the bytes actually read, so a file that grows meanwhile is still caught. Exactly
        // max_bytes passes; one more returns the overflow code, with the part read so far left in
        // content.
        if (content->size() > max_bytes) {
            ::close(fd);
            Log(WDI_LOG_LEVEL_ERROR, path + " is larger than " + std::to_string(max_bytes) + " bytes");
            return WDI_ERROR_OVERFLOW;
        }
    }
    ::close(fd);
    return WDI_SUCCESS;
}

}  // namespace wdi_kit
