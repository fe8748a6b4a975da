/*
 * Chooses a layout direction for text from its first strong character outside isolates, and wraps
 * text in Unicode direction marks or isolates so that mixed-direction strings display in order.
 * Mark relies on the one-argument Of, Isolate and Name wrap text, and Head trims a name to
 * kMaxName units.
 */
#include "Bidi.h"

#include "core/Settings.h"

namespace {
constexpr ushort kLrm = 0x200E, kRlm = 0x200F;
constexpr ushort kLri = 0x2066, kFsi = 0x2068, kPdi = 0x2069;
}  // namespace

namespace {
// 1 left to right, -1 right to left, 0 no strong character outside isolates.
int Strong(const QString& text) {
    int isolates = 0;
    for (const QChar c : text) {
        switch (c.direction()) {
            case QChar::DirLRI:
            case QChar::DirRLI:
            case QChar::DirFSI:
                ++isolates;
                break;
            case QChar::DirPDI:
                // An unmatched PDI does not push the count below zero, so strong characters after
                // it still decide the direction.
                if (isolates > 0)
                    --isolates;
                break;
            case QChar::DirL:
                if (isolates == 0)
                    return 1;
                break;
            case QChar::DirR:
            case QChar::DirAL:
                if (isolates == 0)
                    return -1;
                break;
            default:
                break;
        }
    }
    return 0;
}
}  // namespace

Qt::LayoutDirection Bidi::Of(const QString& text, Qt::LayoutDirection fallback) {
    const int strong = Strong(text);
    return strong > 0 ? Qt::LeftToRight : strong < 0 ? Qt::RightToLeft : fallback;
}

Qt::LayoutDirection Bidi::Of(const QString& text) {
    // The record is asked only for text without a letter (a bare number).
    if (const int strong = Strong(text))
        return strong > 0 ? Qt::LeftToRight : Qt::RightToLeft;
    // With no strong character, the direction comes from the settings' rtl flag.
    return Settings::Get().rtl ? Qt::RightToLeft : Qt::LeftToRight;
}

QString Bidi::Mark(const QString& text) {
    return QChar(Of(text) == Qt::RightToLeft ? kRlm : kLrm);
}

QString Bidi::Isolate(const QString& text) {
    return QChar(kLri) + text + QChar(kPdi);
}

QString Bidi::Isolate(qint64 number) {
    return Isolate(QString::number(number));
}

QString Bidi::Name(const QString& text) {
    // FSI lets the name take its direction from its own first strong character, while Isolate
    // always uses LRI.
    return QChar(kFsi) + text + QChar(kPdi);
}

QString Bidi::Head(const QString& name) {
    if (name.size() <= kMaxName)
        return name;
    // If the last kept unit is a high surrogate, the cut moves one unit earlier so the pair is not
    // split. For example, with kMaxName 10 and a high surrogate at index 9, Head keeps 9 units.
    return name.left(name.at(kMaxName - 1).isHighSurrogate() ? kMaxName - 1 : kMaxName);
}
