// Runs a command once and prints its whole-process figures on one line:
//   <wall microseconds> <CPU microseconds, user + system, all threads> <peak RSS KiB>
// from fork to the end of wait4 and from wait4's resource use, so nothing else (no
// shell, no timing program) is counted.
//   nb_proc_stats COMMAND [ARGS...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {
long long micros(const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; }
long long nowMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: nb_proc_stats COMMAND [ARGS...]\n");
        return 2;
    }
    const long long t0 = nowMicros();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("nb_proc_stats: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("nb_proc_stats: exec");
        _exit(127);
    }
    int status = 0;
    rusage use{};
    if (wait4(child, &status, 0, &use) != child) {
        std::perror("nb_proc_stats: wait4");
        return 2;
    }
    const long long t1 = nowMicros();
    std::printf("%lld %lld %ld\n", t1 - t0, micros(use.ru_utime) + micros(use.ru_stime), use.ru_maxrss);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "nb_proc_stats: %s did not exit with 0\n", argv[1]);
        return 1;
    }
    return 0;
}
