#include "app/output_path.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarmac::app {

std::string outputPathProblem(const std::string& path) {
    if (path.empty()) return "no file name";
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    // Opening is the only true test: permissions, a read-only disk and a missing folder all
    // show here, for root too.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
    return {};
}

}  // namespace tarmac::app
