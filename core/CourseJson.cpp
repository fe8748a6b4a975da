/*
 * Turns loosely typed JSON values into bounded ints, byte sizes, 12-byte ids and hex text, giving
 * 0 or empty for anything out of shape, and trims over-long names in course documents. The
 * trimming recurses through a document's "name" and its "items" array. Qt JSON containers hold
 * values, so each level copies a child out, cuts it, and writes it back only when something inside
 * changed.
 */
#include "CourseJson.h"

#include <cmath>
#include <limits>

#include "core/Bidi.h"

int CourseJson::Int(const QJsonValue& v) {
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // Fractions, NaN, infinities and out-of-range values give 0 rather than being truncated or
    // wrapped: 3.5 gives 0, and so does 3e9, which is above 2147483647.
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<qint32>::min() ||
        d > std::numeric_limits<qint32>::max())
        return 0;
    return int(d);
}

qint64 CourseJson::Int64(const QJsonValue& v) {
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // 2^53 is 9007199254740992; above it not every whole number is representable as a double, so
    // larger values are refused.
    constexpr double kExact = double(qint64(1) << 53);
    if (!std::isfinite(d) || d != std::trunc(d) || d < 0 || d > kExact)
        return 0;
    return qint64(d);
}

int CourseJson::Seconds(int minutes) {
    const qint64 s = qint64(minutes) * 60;
    // The product is computed in 64 bits, then clamped: 40000000 minutes is 2400000000 seconds,
    // which becomes 2147483647.
    return int(qBound<qint64>(std::numeric_limits<int>::min(), s, std::numeric_limits<int>::max()));
}

bool CourseJson::IsHex(const QString& text, int length) {
    if (text.size() != length)
        return false;
    for (const QChar c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

QByteArray CourseJson::Id(const QJsonValue& v) {
    const QString text = v.toString();
    // toString() of a non-string value is empty, so a number or null fails the length check and
    // gives an empty array.
    return IsHex(text, 24) ? QByteArray::fromHex(text.toLatin1()) : QByteArray();
}

QString CourseJson::Hex(const QByteArray& id) {
    return QString::fromLatin1(id.toHex());
}

namespace {
// Declared ahead because the object and array overloads call each other.
bool Cut(QJsonArray& content);

// In place; true when anything was cut.
bool Cut(QJsonObject& document) {
    bool cut = false;
    if (const QJsonValue name = document.value("name"); name.isString()) {
        const QString text = name.toString();
        if (text.size() > Bidi::kMaxName) {
            // The name is replaced only when longer than kMaxName characters, so a short name
            // leaves the object untouched and unreported.
            document.insert("name", Bidi::Head(text));
            cut = true;
        }
    }
    if (const QJsonValue items = document.value("items"); items.isArray()) {
        QJsonArray chapters = items.toArray();
        if (Cut(chapters)) {
            document.insert("items", chapters);
            cut = true;
        }
    }
    return cut;
}

bool Cut(QJsonArray& content) {
    bool cut = false;
    for (int i = 0; i < content.size(); ++i) {
        if (!content.at(i).isObject())
            continue;
        QJsonObject entry = content.at(i).toObject();
        if (Cut(entry)) {
            content.replace(i, entry);
            cut = true;
        }
    }
    return cut;
}
}  // namespace

QJsonObject CourseJson::CutNames(QJsonObject document) {
    Cut(document);
    return document;
}

QJsonArray CourseJson::CutNames(QJsonArray content) {
    Cut(content);
    return content;
}
