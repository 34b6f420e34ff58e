#pragma once
// A child process for tests: started with pipes on its standard streams, read line by line or to the end,
// waited for or killed. Reads wait on the child (poll with a generous limit), never on a clock of their own.
//
//   test::ChildProcess server;
//   ASSERT_TRUE(server.Start({binary, "--port", "0"}, {"TRACK_SERVER_KEY=k"}));
//   std::optional<std::string> line = server.ReadLine();       // "listening on 127.0.0.1:40123"
//   server.Kill(SIGTERM);
//   test::ChildProcess::Result r = server.Finish();            // exit code, the rest of stdout and stderr
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace test {

class ChildProcess {
public:
    struct Result {
        int exitCode = -1;  // -1 when it ended by a signal
        int signal = 0;
        std::string out, err;
    };

    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        CloseAll();
    }

    // extraEnv: "NAME=value" entries added to (and overriding) this process's environment.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
               const std::string& stdinText = {}) {
        int in[2], out[2], err[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            bool overridden = false;
            for (const auto& extra : extraEnv)
                if (entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0)
                    overridden = true;
            if (!overridden) env.push_back(entry);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        int rc = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
        if (rc != 0) {
            pid_ = -1;
            ::close(in[1]);
            return false;
        }
        signal(SIGPIPE, SIG_IGN);
        size_t done = 0;
        while (done < stdinText.size()) {
            ssize_t n = ::write(in[1], stdinText.data() + done, stdinText.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::close(in[1]);
        return true;
    }

    pid_t pid() const { return pid_; }

    // The next line of standard output (without the line feed); nullopt at its end or when nothing came
    // within timeoutMs.
    std::optional<std::string> ReadLine(int timeoutMs = 20000) {
        while (true) {
            size_t nl = outBuffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = outBuffer_.substr(0, nl);
                outBuffer_.erase(0, nl + 1);
                return line;
            }
            if (out_ < 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            int ready = ::poll(&p, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return std::nullopt;
            char buf[4096];
            ssize_t n = ::read(out_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(out_);
                out_ = -1;
                continue;
            }
            outBuffer_.append(buf, static_cast<size_t>(n));
        }
    }

    void Kill(int sig) {
        if (pid_ > 0) ::kill(pid_, sig);
    }

    // Reads both streams to their end, then waits for the child.
    Result Finish() {
        Result r;
        r.out = std::move(outBuffer_);
        outBuffer_.clear();
        while (out_ >= 0 || err_ >= 0) {
            pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            for (int i = 0; i < 2; ++i) {
                int& fd = i == 0 ? out_ : err_;
                if (fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buf[4096];
                ssize_t n = ::read(fd, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    ::close(fd);
                    fd = -1;
                } else {
                    (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
                }
            }
        }
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
            if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
        }
        pid_ = -1;
        return r;
    }

    // Runs a program to its end.
    static Result Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                      const std::string& stdinText = {}) {
        ChildProcess child;
        if (!child.Start(argv, extraEnv, stdinText)) return {};
        return child.Finish();
    }

private:
    void CloseAll() {
        if (out_ >= 0) ::close(out_);
        if (err_ >= 0) ::close(err_);
        out_ = err_ = -1;
    }

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    std::string outBuffer_;
};

}  // namespace test
