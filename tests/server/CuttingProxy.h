#pragma once

#include "tests/server/TestServer.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// A go-between for connections to the test server, on a Unix socket of its own, that can cut a
// connection just after the server answered a chosen statement: the server did the work (an
// insert committed), the client never hears of it, as when a network fails at that moment.
class CuttingProxy {
  public:
    // Why it cannot work here (Windows; a test server reached over TCP), where that is so.
    static std::optional<std::string> Unavailable();
    explicit CuttingProxy(const TestServer& server);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    // Whether it listens; a test without it fails.
    bool Listening() const { return listener_ >= 0; }
    // A connection string to `database` as `user` through the proxy.
    QString Connection(const QString& database,
                       const QString& user = QStringLiteral("postgres")) const;

    // The next connection that sends a message containing `marker` is cut when the server's
    // answer comes (the answer is not passed on). Once.
    void CutAfterAnswerTo(const QByteArray& marker);
    // The next connection that sends a message containing `marker` hears nothing more from
    // the server, and stays open: a server stopped dead, or a network that swallows its
    // answers. Once.
    void SilenceFrom(const QByteArray& marker);
    // How many connections were cut so far.
    int Cuts() const { return cuts_.load(); }

  private:
    void Run();

    QTemporaryDir folder_;
    QString serverSocket_;
    int listener_ = -1;
    int wakeUp_[2] = {-1, -1};
    std::mutex mutex_;
    QByteArray marker_;
    QByteArray silenceMarker_;
    std::atomic<int> cuts_{0};
    std::thread thread_;
};

// Skips a test that cuts connections where the proxy cannot work.
#define SKIP_WITHOUT_CUTTING_PROXY()                                                               \
    if (const std::optional<std::string> why = CuttingProxy::Unavailable()) {                      \
        GTEST_SKIP() << *why;                                                                      \
    }
