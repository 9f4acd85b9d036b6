/*
 * Relays bytes between test clients and the test server's Unix socket through a listening socket
 * of its own in a temporary folder, and can end a connection, or stop passing on the server's
 * replies, once a client message contains a chosen marker. The constructor binds the listener and
 * opens a wake-up pipe, then starts Run on a thread. Run polls the pipe, the listener and both
 * ends of every connection pair, and forwards what it reads. CutAfterAnswerTo and SilenceFrom set
 * markers under the mutex; Run reads and clears them, so each marker takes effect on one
 * connection. The destructor writes to the pipe to end the loop before it closes the descriptors.
 */
#include "tests/server/CuttingProxy.h"

#ifdef _WIN32

// Windows has no Unix sockets to stand between the client and the server: the tests that cut
// connections are skipped there.
std::optional<std::string> CuttingProxy::Unavailable() {
    return "the proxy that cuts connections works on Unix sockets, which Windows lacks";
}
CuttingProxy::CuttingProxy(const TestServer&) {}
CuttingProxy::~CuttingProxy() = default;
QString CuttingProxy::Connection(const QString&, const QString&) const {
    return {};
}
void CuttingProxy::CutAfterAnswerTo(const QByteArray&) {}
void CuttingProxy::SilenceFrom(const QByteArray&) {}
void CuttingProxy::Run() {}

#else

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// The same number names the server's socket and the proxy's own, and Connection gives it as the
// port, so a client told to use the proxy's folder as host finds .s.PGSQL.54329 there.
constexpr const char* kPort = "54329";

bool FillAddress(const QString& path, sockaddr_un& address) {
    const QByteArray bytes = path.toLocal8Bit();
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The memset leaves the byte after the copied path as its terminator, so a path as long as
    // sun_path itself is refused too.
    if (static_cast<std::size_t>(bytes.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// Returns -1 on any failure, and closes the socket first if it was made.
int ConnectTo(const QString& path) {
    sockaddr_un address{};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || !FillAddress(path, address) ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped; any write
// that returns zero or less ends it with false.
bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(size));
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// One client's connection and the proxy's own to the server.
struct Pair {
    int client = -1;
    int server = -1;
    bool doomed = false;   // cut at the server's next answer
    bool silenced = false; // the server's answers dropped from now on
};

} // namespace

std::optional<std::string> CuttingProxy::Unavailable() {
    if (!TestServer::OverTcp().isEmpty()) {
        return "the test server is reached over TCP; the proxy stands in for its Unix socket";
    }
    return std::nullopt;
}

CuttingProxy::CuttingProxy(const TestServer& server)
    : serverSocket_(server.SocketFolder() + QStringLiteral("/.s.PGSQL.") + QLatin1String(kPort)) {
    sockaddr_un address{};
    // If the folder, the pipe or the address fails, listener_ stays -1 and no thread starts, so
    // Listening is false and the destructor has nothing to join.
    if (!folder_.isValid() || ::pipe(wakeUp_) != 0 ||
        !FillAddress(folder_.filePath(QStringLiteral(".s.PGSQL.") + QLatin1String(kPort)),
                     address)) {
        return;
    }
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
        if (listener_ >= 0) {
            ::close(listener_);
        }
        listener_ = -1;
        return;
    }
    // Started last, once the listener is ready; Run uses this object's members, so the destructor
    // must join it before they go.
    thread_ = std::thread([this] { Run(); });
}

CuttingProxy::~CuttingProxy() {
    if (thread_.joinable()) {
        const char stop = 's';
        (void)::write(wakeUp_[1], &stop, 1);
        thread_.join();
    }
    for (const int fd : {listener_, wakeUp_[0], wakeUp_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

QString CuttingProxy::Connection(const QString& database, const QString& user) const {
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(folder_.path(), QLatin1String(kPort), database, user);
}

void CuttingProxy::CutAfterAnswerTo(const QByteArray& marker) {
    const std::lock_guard lock(mutex_);
    marker_ = marker;
}

void CuttingProxy::SilenceFrom(const QByteArray& marker) {
    const std::lock_guard lock(mutex_);
    silenceMarker_ = marker;
}

// Single-threaded relay. cuts_ is atomic and the markers are guarded by mutex_, so Cuts,
// CutAfterAnswerTo and SilenceFrom may be called from the test's thread while it runs.
void CuttingProxy::Run() {
    std::vector<Pair> pairs;
    char buffer[65536];
    for (;;) {
        // Rebuilt each round because pairs change. Entry 0 is the pipe and 1 the listener; pair i
        // follows at 2+2i (client) and 3+2i (server).
        std::vector<pollfd> watched{{wakeUp_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Pair& pair : pairs) {
            watched.push_back({pair.client, POLLIN, 0});
            watched.push_back({pair.server, POLLIN, 0});
        }
        // A failed poll, such as one broken by a signal, is simply tried again.
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            continue;
        }
        if (watched[0].revents != 0) {
            break;
        }
        if ((watched[1].revents & POLLIN) != 0) {
            const int client = ::accept(listener_, nullptr, nullptr);
            // Each client gets its own connection to the server; if that fails, the client is
            // closed at once and sees its connection end.
            const int server = client >= 0 ? ConnectTo(serverSocket_) : -1;
            if (server >= 0) {
                pairs.push_back({client, server, false, false});
            } else if (client >= 0) {
                ::close(client);
            }
        }
        // A pair accepted just now has no entry in this round's poll; it is read in the next.
        const std::size_t polledPairs = (watched.size() - 2) / 2;
        std::vector<bool> closed(pairs.size(), false);
        for (std::size_t index = 0; index < polledPairs; ++index) {
            Pair& pair = pairs[index];
            const pollfd& fromClient = watched[2 + 2 * index];
            const pollfd& fromServer = watched[3 + 2 * index];
            if (fromClient.revents != 0) {
                const ssize_t size = ::read(pair.client, buffer, sizeof buffer);
                if (size > 0) {
                    const std::lock_guard lock(mutex_);
                    const QByteArray message = QByteArray::fromRawData(buffer, size);
                    // The marker is looked for only within the bytes of this one read, and it is
                    // cleared so that it applies once.
                    if (!marker_.isEmpty() && message.contains(marker_)) {
                        pair.doomed = true;
                        marker_.clear();
                    }
                    if (!silenceMarker_.isEmpty() && message.contains(silenceMarker_)) {
                        pair.silenced = true;
                        silenceMarker_.clear();
                    }
                }
                // The client's bytes reach the server even when they doom the pair, so the
                // statement runs and its answer comes back.
                if (size <= 0 || !WriteAll(pair.server, buffer, size)) {
                    closed[index] = true;
                    continue;
                }
            }
            if (fromServer.revents != 0) {
                const ssize_t size = ::read(pair.server, buffer, sizeof buffer);
                // The answer just read is dropped and the pair closed, whatever read returned, so
                // the client loses its connection without the reply.
                if (pair.doomed) {
                    ++cuts_;
                    closed[index] = true;
                    continue;
                }
                // A silenced pair still drains the server's replies but writes none, and it stays
                // open until the server closes it or a read fails.
                if (size <= 0 || (!pair.silenced && !WriteAll(pair.client, buffer, size))) {
                    closed[index] = true;
                }
            }
        }
        // Erased from the back so the indexes still to be checked stay valid.
        for (std::size_t index = pairs.size(); index-- > 0;) {
            if (closed[index]) {
                ::close(pairs[index].client);
                ::close(pairs[index].server);
                pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(index));
            }
        }
    }
    for (const Pair& pair : pairs) {
        ::close(pair.client);
        ::close(pair.server);
    }
}

#endif
