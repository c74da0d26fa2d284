#pragma once

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

// A run of the program killed at a chosen point (as by kill -9): work runs in a child process, which ends at once
// where the work calls cutHere(), without destructors, clean-up or flushing. The files it wrote stay as they are.
// The child must not use a database connection of the test; close it first.
inline constexpr int kCutStatus = 75;

[[noreturn]] inline void cutHere()
{
    ::_exit(kCutStatus);
}

// True when the child reached cutHere().
inline bool runUntilCut(const std::function<void()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == kCutStatus;
}
