#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <functional>
#include <memory>

class ContentRequest;

// Whether any content server of a run answers at all. The downloader retries a failed request
// for as long as the run lasts, as it should for a server that answers badly; a server that
// does not answer at all would keep the learner before a loading ring for ever. Any answer,
// whatever its status, is a server there.
//
// Threads: the decoder thread.
class ReachCheck {
public:
    // ms without a downloaded byte after which a waiting run asks, and the longest it waits
    // for an answer.
    static constexpr int kQuiet = 2000;
    static constexpr int kTimeout = 3000;

    ReachCheck();
    ~ReachCheck();

    // The servers of a run: their numbers (Downloader::Servers) and the content address prefix.
    void SetServers(const QList<int>& servers, const QString& prefix);
    // While waiting for bytes: once kQuiet has passed since quiet was started without any, asks
    // the servers (restarting quiet when one answers) and throws the network error when none
    // does. cancelled: a stop or a seek, which ends the asking without a verdict.
    void Check(QElapsedTimer& quiet, const std::function<bool()>& cancelled);

private:
    QStringList hosts_;
    std::unique_ptr<ContentRequest> probe_;
};
