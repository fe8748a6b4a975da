/*
 * Keeps one row per exam in exam_attempts, keyed by the exam's id. Record replaces any earlier
 * row, so Last reads the latest recorded attempt, and Forget drops it. Each method runs its own
 * query on the default connection and reports a refused prepare or exec as false after logging it
 * through Logged. CreateTable has to have run before the others find the table.
 */
#include "ExamAttempts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/Log.h"

namespace {
// Always returns false, so a caller can return it directly as its own failure.
bool Logged(const QSqlQuery& q, const char* what) {
    qCWarning(lcStore) << what << "refused:" << q.lastError().nativeErrorCode() << q.lastError().text();
    return false;
}
}  // namespace

void ExamAttempts::CreateTable() {
    QSqlQuery q;
    q.exec(
        "CREATE TABLE IF NOT EXISTS exam_attempts (id BLOB PRIMARY KEY, wall INTEGER, boot INTEGER, "
        "bootid BLOB)");
}

bool ExamAttempts::Last(const QByteArray& exam, Attempt* attempt) {
    QSqlQuery q;
    if (!q.prepare("SELECT wall, boot, bootid FROM exam_attempts WHERE id = ?"))
        return Logged(q, "reading an exam attempt");
    q.addBindValue(exam);
    if (!q.exec())
        return Logged(q, "reading an exam attempt");
    // No row gives false without a log line, so only the log tells a missing attempt from a
    // refused read.
    if (!q.next())
        return false;
    attempt->wall = q.value(0).toLongLong();
    attempt->boot = q.value(1).toLongLong();
    attempt->bootId = q.value(2).toByteArray();
    return true;
}

bool ExamAttempts::Record(const QByteArray& exam, const Attempt& attempt) {
    QSqlQuery q;
    if (!q.prepare("REPLACE INTO exam_attempts (id, wall, boot, bootid) VALUES (?, ?, ?, ?)"))
        return Logged(q, "recording an exam attempt");
    q.addBindValue(exam);
    q.addBindValue(attempt.wall);
    q.addBindValue(attempt.boot);
    q.addBindValue(attempt.bootId);
    // True when the statement ran; otherwise logs and yields false.
    return q.exec() || Logged(q, "recording an exam attempt");
}

bool ExamAttempts::Forget(const QByteArray& exam) {
    QSqlQuery q;
    if (!q.prepare("DELETE FROM exam_attempts WHERE id = ?"))
        return Logged(q, "forgetting an exam attempt");
    q.addBindValue(exam);
    return q.exec() || Logged(q, "forgetting an exam attempt");
}
