#pragma once

// A writer that the system kills with SIGKILL while it works, the way a phone ends a game in
// the background: no destructor runs, no buffer is flushed. The work runs in a forked child
// that reports every step it has finished over a pipe, so the test knows how far it got for
// certain before it kills it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

namespace hh::test {

class KilledChild {
public:
    // Tells the test that step `step` has returned.
    using Report = std::function<void(int32_t step)>;

    // Forks and runs `work` in the child, which ends with the value `work` returns (the
    // child's own failure, if it ever gets there) and never returns into the test.
    explicit KilledChild(const std::function<int(const Report&)>& work) {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        _child = ::fork();
        if (_child == 0) {
            ::close(fds[0]);
            const int writeEnd = fds[1];
            const Report report = [writeEnd](int32_t step) {
                if (::write(writeEnd, &step, sizeof step) != ssize_t(sizeof step))
                    ::_exit(kReportFailed);
            };
            ::_exit(work(report));
        }
        ::close(fds[1]);
        if (_child < 0) {
            ::close(fds[0]);
            return;
        }
        _reports = fds[0];
    }
    ~KilledChild() {
        Kill();
        if (_reports >= 0)
            ::close(_reports);
    }
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    // False when the child could not be started.
    bool Started() const { return _reports >= 0; }

    // Waits for `count` more reports and returns the step of the last one; -1 when the child
    // ended (or never started) before it sent them.
    int32_t AwaitReports(int count) {
        int32_t step = -1;
        for (int n = 0; n < count; ++n)
            if (_reports < 0 || ::read(_reports, &step, sizeof step) != ssize_t(sizeof step))
                return -1;
        return step;
    }

    // Kills the child with SIGKILL and reaps it; true when the signal is what ended it (false
    // when it had ended on its own before).
    bool Kill() {
        if (_child <= 0)
            return _killed;
        ::kill(_child, SIGKILL);
        int status = 0;
        ::waitpid(_child, &status, 0);
        _child = -1;
        _killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return _killed;
    }

private:
    static constexpr int kReportFailed = 4;
    pid_t _child = -1;
    int _reports = -1;
    bool _killed = false;
};

}  // namespace hh::test
