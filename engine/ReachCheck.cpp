/*
 * Tells whether the content servers of a run answer at all once bytes have stopped coming. The
 * hosts are asked one after another within one shared kTimeout budget. Any answer restarts the
 * quiet timer, and no answer throws a Network error carrying the last request's error.
 */
#include "ReachCheck.h"

#include "core/ErrorCode.h"
#include "core/Log.h"
#include "engine/ContentRequest.h"
#include "engine/EX.h"

ReachCheck::ReachCheck() = default;
ReachCheck::~ReachCheck() = default;

void ReachCheck::SetServers(const QList<int>& servers, const QString& prefix) {
    hosts_.clear();
    for (int server : servers)
        for (int parity : {0, 1})
            hosts_.append(QString("http://dl%1").arg(2 * server + parity) + prefix.section('/', 0, 0) + "/");
}

void ReachCheck::Check(QElapsedTimer& quiet, const std::function<bool()>& cancelled) {
    // Returns at once until kQuiet ms have passed without a byte.
    if (!quiet.hasExpired(kQuiet))
        return;
    if (!probe_)
        probe_ = std::make_unique<ContentRequest>();
    int error = 0;
    QElapsedTimer asked;
    asked.start();
    for (const QString& host : hosts_) {
        if (cancelled())
            return;
        const int left = kTimeout - int(asked.elapsed());
        if (left <= 0)
            break;
        // Each host gets only what is left of the shared budget, so one check lasts about kTimeout
        // however many hosts there are.
        const ContentRequest::Answer answer = probe_->Get(
            host, left, 0, [](const char*, qint64) { return false; }, cancelled);
        if (answer.status != 0) {
            quiet.start();
            return;
        }
        error = answer.error;
    }
    // A cancel after the last host ends without a verdict, so nothing is thrown.
    if (cancelled())
        return;
    qCDebug(lcMedia) << "no content server answers" << hosts_ << error;
    throw EX{ErrorCode::Network, error, {}};
}
