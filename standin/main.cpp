// korvel-stand-in: a local stand-in of the game server, for trying the game on
// this machine. It is not the game's server.
#include "standin/StandInServer.h"

#include <csignal>
#include <pthread.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// An XDG_DATA_HOME that is unset or empty falls through to HOME, and without HOME the path is
// relative to the working directory.
std::string defaultFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/korvel-miner-stand-in/server";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/korvel-miner-stand-in/server";
}

// Help that was asked for goes to stdout, help after a mistake to stderr. The status is handed
// back so that main() can return it directly.
int usage(int status)
{
    std::fprintf(status ? stderr : stdout,
        "usage: korvel-stand-in [--data-dir DIR] [--port N] [--port-file FILE] [--api-key-file FILE] [--test-routes]\n"
        "  %s.\n"
        "  --data-dir DIR       its accounts and games (default %s, made 0700)\n"
        "  --port N             the port on 127.0.0.1 (default: a free one)\n"
        "  --port-file FILE     write the port there once it listens\n"
        "  --api-key-file FILE  write the API key the game must send there (0600)\n"
        "  --test-routes        also serve GET /test/one-time-code?email=ADDRESS (for test roads)\n",
        standin::StandInServer::notTheGameServer(), defaultFolder().c_str());
    return status;
}

bool writePrivate(const std::string& path, const std::string& text)
{
    // The mask takes effect as the file is created, so a new file never exists with wider rights.
    // It belongs to the whole process and is put back right after.
    const mode_t old = ::umask(077);
    std::ofstream file(path, std::ios::trunc);
    file << text << "\n";
    ::umask(old);
    // Flushing here brings out write errors that buffering would hide; a failed open also ends up
    // as false.
    return static_cast<bool>(file.flush());
}

} // namespace

int main(int argc, char** argv)
{
    standin::StandInServer::Settings settings;
    settings.folder = defaultFolder();
    std::string portFile;
    std::string keyFile;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // An option that needs a value but comes last fails its test and ends in the unknown
        // option branch.
        const bool hasValue = i + 1 < argc;
        if (option == "--help")
            return usage(0);
        if (option == "--test-routes")
            settings.testRoutes = true;
        else if (option == "--data-dir" && hasValue)
            settings.folder = argv[++i];
        else if (option == "--port-file" && hasValue)
            portFile = argv[++i];
        else if (option == "--api-key-file" && hasValue)
            keyFile = argv[++i];
        else if (option == "--port" && hasValue) {
            char* end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            // strtol stops at the first character it cannot use, so "80x" leaves end on the x and
            // is rejected.
            if (*end || port < 0 || port > 65535)
                return usage(2);
            settings.port = static_cast<int>(port);
        } else {
            std::fprintf(stderr, "korvel-stand-in: unknown option %s\n", option.c_str());
            return usage(2);
        }
    }
    settings.console = [](const std::string& line) {
        std::fprintf(stdout, "%s\n", line.c_str());
        // Output to a pipe or file is buffered in blocks, so without the flush a reader would see
        // lines late.
        std::fflush(stdout);
    };
    // The server's threads inherit the mask: only the main thread takes the signals that stop it.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    sigaddset(&stopping, SIGHUP);
    // This has to come before the server is built, and sigwait() needs the signals blocked:
    // otherwise their default action would end the process before stop() runs.
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    try {
        // The constructor returns once the server listens, so the key and the chosen port are
        // known below. If it throws, the catch block reports it and the exit status is 1.
        standin::StandInServer server(settings);
        if (!keyFile.empty() && !writePrivate(keyFile, server.apiKey())) {
            std::fprintf(stderr, "korvel-stand-in: cannot write %s\n", keyFile.c_str());
            return 1;
        }
        // Written last: whoever waits for it may start the game at once.
        if (!portFile.empty() && !writePrivate(portFile, std::to_string(server.port()))) {
            std::fprintf(stderr, "korvel-stand-in: cannot write %s\n", portFile.c_str());
            return 1;
        }
        int signal = 0;
        // The main thread sleeps here until one of the three signals arrives, while the server
        // answers on its own threads.
        sigwait(&stopping, &signal);
        server.stop();
        std::fprintf(stdout, "korvel-stand-in: stopped\n");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "korvel-stand-in: %s\n", failure.what());
        return 1;
    }
    return 0;
}
