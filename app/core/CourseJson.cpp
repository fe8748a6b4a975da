/*
 * Reads numbers and ids from course JSON strictly: anything of the wrong kind, not whole, or out
 * of range gives 0 or an empty array rather than a clamped or truncated value.
 */
#include "CourseJson.h"

#include <cmath>
#include <limits>

int CourseJson::Int(const QJsonValue& v) {
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // 3.5 gives 0, and so does 2147483648, which is one past the largest qint32.
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<qint32>::min() ||
        d > std::numeric_limits<qint32>::max())
        return 0;
    return int(d);
}

qint64 CourseJson::Int64(const QJsonValue& v) {
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // 2^53 is as far as a double holds every integer exactly, so larger values are refused, as are
    // negative ones.
    constexpr double kExact = double(qint64(1) << 53);
    if (!std::isfinite(d) || d != std::trunc(d) || d < 0 || d > kExact)
        return 0;
    return qint64(d);
}

int CourseJson::Seconds(int minutes) {
    const qint64 s = qint64(minutes) * 60;
    // The product is taken in 64 bits and then clamped, so 40,000,000 minutes gives INT_MAX.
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
    // 24 hex digits make a 12-byte id; any other text gives an empty array.
    return IsHex(text, 24) ? QByteArray::fromHex(text.toLatin1()) : QByteArray();
}

QString CourseJson::Hex(const QByteArray& id) {
    return QString::fromLatin1(id.toHex());
}
