#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

// The one SQLite file that holds the library, the download queue, pending reports, playback
// positions and settings. It is the toolkit's default connection, used from the main thread only.
class Store {
public:
    static constexpr const char* kFileName = "qx5.db";
    static constexpr const char* kOldFileName = "qx.db";

    // The per-user data folder the file lives in.
    static QString Folder();
    static QString FilePath();

    // Opens (creating or migrating) the store; false when it cannot be used at all. A store that
    // can be read but not written (a full disk, a read-only folder) opens read-only.
    static bool Open();
    // Whether the open store takes no writes, which the learner is told once.
    static bool ReadOnly();
    static void Close();

    // The schema version record; 0 when there is none.
    static int Version();

    // 16 random bytes that identify this installation to the publisher, made on first use.
    static QByteArray DeviceId();
    // Every queued report carries its identity: the store was opened by a version that gives
    // the older rows one.
    static bool ReportsIdentified();

    // What a failed statement says about the store, so the user is told what can help.
    enum class Problem {
        None,
        Full,        // the disk is full
        ReadOnly,    // the file or its folder cannot be written
        Busy,        // another program (a second instance) holds the store
        Unreadable,  // the file is damaged or not a database: only a reset helps
        Other,
    };
    static Problem Classify(const QSqlError& error);

    // Closes the store, keeps the file beside it as "qx5@<time>.db" (deletes it when even that
    // fails) and starts a fresh copy of the program.
    static void Reset();

private:
    // The first start's tables but those present, and the version row, in one transaction.
    static bool CreateSchema(const QStringList& present);
    // Opens the file again for reading only; false when even that fails.
    static bool OpenReadOnly(QSqlDatabase& db, const QString& path);
    // The write-ahead log, else the store read-only; false (closed) when it cannot be read.
    static bool WriteAheadOrReadOnly(QSqlDatabase& db, const QString& path);
    // Gives the reports queued by the versions before the identity one, once, with the marker
    // that says so in the same transaction; a failure leaves it all for the next start.
    static void IdentifyReports();
    static void Migrate(const QString& folder);
    // The old store's course rows into this one, in one transaction; true once committed.
    static bool CopyOldCourses(QSqlQuery& rows);
};
