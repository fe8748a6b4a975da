#pragma once

#include <QByteArray>
#include <QString>

// The one SQLite file that holds the library, the download queue, pending reports, playback
// positions and settings. It is the toolkit's default connection, used from the main thread only.
class Store {
public:
    static constexpr const char* kFileName = "qx5.db";
    static constexpr const char* kOldFileName = "qx.db";

    // The per-user data folder the file lives in.
    static QString Folder();
    static QString FilePath();

    // Opens (creating or migrating) the store; false when it cannot be used at all.
    static bool Open();
    static void Close();

    // The schema version record; 0 when there is none.
    static int Version();

    // 16 random bytes that identify this installation to the publisher, made on first use.
    static QByteArray DeviceId();

    // Closes the store, deletes its file and starts a fresh copy of the program.
    static void Reset();

private:
    static void CreateSchema();
    static void Migrate(const QString& folder);
};
