// A process of its own that logs through a socket in the folder given as its argument: the
// socket's log starts afresh with the first line of a process, which a test binary whose tests
// share one process cannot show. It connects to a plain address, which is refused without a
// connection, waits for the refusal's log line and disconnects.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "framework/online/x_web_socket.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::filesystem::current_path(argv[1]);
    XWebSocket socket;
    if (!socket.Connect("ws://127.0.0.1:9"))
        return 3;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        std::ifstream file {"ws-log.txt", std::ios::binary};
        if (std::string(std::istreambuf_iterator<char>(file), {}).find("TLS required") != std::string::npos)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            return 4;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return socket.Disconnect() ? 0 : 5;
}
