#pragma once
// One running `solitaire-tool rules` (SOLITAIRE_TOOL, the binary under test) with its standard
// input and output on pipes: each request waits for its answer line before the next is sent.
#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Json = nlohmann::ordered_json;

// One running console with its standard input and output on pipes.
class Console {
public:
    Console() {
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char arg0[] = SOLITAIRE_TOOL;
        char arg1[] = "rules";
        char* argv[] = {arg0, arg1, nullptr};
        if (posix_spawn(&m_pid, SOLITAIRE_TOOL, &actions, nullptr, argv, environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
        std::signal(SIGPIPE, SIG_IGN);
    }
    ~Console() {
        CloseInput();
        if (m_out >= 0) ::close(m_out);
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    bool Running() const { return m_pid > 0; }

    void Send(const std::string& line) {
        const std::string text = line + "\n";
        std::size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = ::write(m_in, text.data() + sent, text.size() - sent);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    // The next answer line, or "<timeout>" / "<eof>" (an unflushed answer shows as a timeout).
    std::string ReadLine(int timeoutMs = 20000) {
        for (;;) {
            const std::size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            pollfd fd{m_out, POLLIN, 0};
            const int ready = ::poll(&fd, 1, timeoutMs);
            if (ready == 0) return "<timeout>";
            if (ready < 0) {
                if (errno == EINTR) continue;
                return "<eof>";
            }
            char chunk[65536];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n <= 0) return "<eof>";
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    Json Ask(const Json& request) { return AskLine(request.dump()); }
    Json AskLine(const std::string& line) {
        Send(line);
        const std::string answer = ReadLine();
        Json j = Json::parse(answer, nullptr, false);
        if (j.is_discarded()) return Json{{"unparsable answer", answer}};
        return j;
    }

    // For a console that stopped answering: unblocks a writer stuck on a full pipe.
    void Kill() {
        if (m_pid > 0) ::kill(m_pid, SIGKILL);
    }

    void CloseInput() {
        if (m_in >= 0) ::close(m_in);
        m_in = -1;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

} // namespace
