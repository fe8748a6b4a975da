#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSqlError>
#include <QString>

#include "core/Server.h"

// The library's rows in the store: the courses and the packages they belong to. Every statement
// on those two tables lives here. Main thread only, like the store's one connection.
class CourseStore {
public:
    struct Course {
        QByteArray lid, cid;  // 12 bytes each
        QByteArray info;      // the course info document as stored (compact JSON)
        QByteArray data;      // the course content document as stored; List() leaves it empty
        QString path;         // the storage folder
        qint64 sync = 0;      // synchronisation stamp; 0 for a course never synchronised
        QByteArray user;      // the package user document; empty while the package has no row
        QString seg;          // the package access segment; empty while unknown
    };

    // Every course, the most recently opened first.
    static QList<Course> List(QSqlError* error = nullptr);
    // One course with its package's fields; false when there is no such course or the store
    // failed (error tells which).
    static bool Read(const QByteArray& lid, const QByteArray& cid, Course* course,
                     QSqlError* error = nullptr);
    // What a readable course data answer brings, all or nothing: the course documents with the
    // stamp to ask with next time (when it carries the course), and the package's user document
    // and access segment, making the package row when there is none (a course migrated from the
    // older store gets one at its first synchronisation).
    static QSqlError SaveAnswer(const QByteArray& lid, const QByteArray& cid,
                                const Server::CourseAnswer& answer, qint64 sync, const QString& seg);
    // Records when the course was last opened; the list shows the newest first.
    static void Touch(const QByteArray& lid, const QByteArray& cid, qint64 msecs);
    static bool SetFolder(const QByteArray& lid, const QByteArray& cid, const QString& path);
    // Documents folder + "/Quorvex/" + the package id in hex: where a package's courses go.
    static QString DefaultFolder(const QByteArray& lid);
    static QSqlError Remove(const QByteArray& lid, const QByteArray& cid);
    // A checked package and its courses, all or nothing. A new course's folder is folder, or
    // folder/<course id> when the package holds several; a course already in the library keeps
    // its own.
    static bool AddPackage(const Server::Package& package, const QString& folder);
    // Adds a passed exam to the package user document: appends the exam's id (24 lower-case
    // hex digits) to its "exams", without looking for it first, and stores the document.
    // Returns the new document, for the open course.
    static QJsonObject AddPassedExam(const QByteArray& lid, QJsonObject user, const QByteArray& exam);
    // Takes a pass out of the package user document (the publisher refused its result) and stores
    // the document; returns it.
    static QJsonObject RemovePassedExam(const QByteArray& lid, QJsonObject user, const QByteArray& exam);
    // The stored package user document; empty when there is none.
    static QJsonObject User(const QByteArray& lid);
};
