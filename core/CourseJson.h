#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The reading rules shared by every course document: numbers, ids and texts with their
// defaults, so a mistyped field can never throw or crash.
class CourseJson {
public:
    // A whole number within the 32-bit signed range; anything else is 0.
    static int Int(const QJsonValue& v);
    // A whole number from 0 to 2^53, the largest a JSON number holds exactly, for byte sizes:
    // files of 2 GiB and more are real lessons. Negatives, fractions, texts and larger values
    // are 0, which the callers already treat as "no file".
    static qint64 Int64(const QJsonValue& v);
    // Minutes as seconds, held at the int range so a huge value cannot overflow.
    static int Seconds(int minutes);
    // 24 hex digits (either case) as 12 bytes; anything else is empty.
    static QByteArray Id(const QJsonValue& v);
    // 12 bytes as 24 lower-case hex digits.
    static QString Hex(const QByteArray& id);
    static bool IsHex(const QString& text, int length);
    // The document's "name", and those of the chapters in its "items", cut to what a name can
    // show (Bidi::Head): every later reader takes a name of megabytes for a few thousand
    // characters, and each copy of it would cost its size again.
    static QJsonObject CutNames(QJsonObject document);
    // The same for every entry of a course's content.
    static QJsonArray CutNames(QJsonArray content);
};
