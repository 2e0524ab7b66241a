#pragma once
// Permission checks mean nothing to root, and the tests run as root on the build machines:
// code that must meet a file or folder it may not write runs in a child process that has
// given up root for the user "nobody" (uid and gid 65534), so the kernel really refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tarmac::test {

inline constexpr uid_t kNobody = 65534;

// Makes `path` belong to the user the child runs as (a no-op when the tests are not root).
inline void giveToChild(const std::filesystem::path& path) {
    if (geteuid() != 0) return;
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
}

// Runs `body` in a forked child without root; returns what it reports ("" when all went well)
// or why the child could not report.
inline std::string inUnprivilegedChild(const std::function<std::string()>& body) {
    int report[2];
    if (pipe(report) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(report[0]);
        std::string problem;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) problem = "cannot drop privileges";
        if (problem.empty()) problem = body();
        const ssize_t written = write(report[1], problem.data(), problem.size());
        _exit(written == static_cast<ssize_t>(problem.size()) ? 0 : 1);
    }
    close(report[1]);
    std::string problem;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, static_cast<std::size_t>(n));
    close(report[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "child lost";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed: " + problem;
    return problem;
}

}  // namespace tarmac::test
