/*
 * Lays the text out on one very wide line in the requested direction. Each glyph is mapped back to
 * a character by asking the run's font which glyph each printable ASCII character becomes. The
 * glyphs are then sorted by x, and glyphs that share an x are folded into one output character.
 * The two public overloads only choose the font and direction passed in.
 */
#include "VisualText.h"

#include <QGlyphRun>
#include <QHash>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>

namespace {
QString Visual(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough that nothing wraps, so the whole text lies on one line and reading left to right
    // gives the visual order.
    line.setLineWidth(1e6);
    layout.endLayout();
    QList<QPair<qreal, QChar>> placed;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        QHash<quint32, QChar> back;
        // A reverse map is built per run because glyph indexes belong to the run's font; a glyph
        // missing from the map reads '*'.
        for (ushort c = 32; c < 127; ++c) {
            const QVector<quint32> glyph = raw.glyphIndexesForString(QString(QChar(c)));
            if (glyph.size() == 1)
                back.insert(glyph[0], QChar(c));
        }
        const QVector<quint32> glyphs = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (int i = 0; i < glyphs.size(); ++i) {
            placed.append({positions[i].x(), back.value(glyphs[i], QChar('*'))});
        }
    }
    // A stable sort, so glyphs at the same x keep their run order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Isolates and marks are laid out as spaces without width: they share their place with the
    // glyph beside them and are not part of what is read.
    QString out;
    for (int i = 0; i < placed.size();) {
        int end = i;
        QString group;
        // Glyphs within 0.01 of the group's first x form one group. Spaces inside a group are
        // dropped, and a group of only spaces yields one space, so {' ', 'a'} gives "a" and {' '}
        // gives " ".
        while (end < placed.size() && qAbs(placed[end].first - placed[i].first) < 0.01) {
            if (placed[end].second != ' ')
                group += placed[end].second;
            ++end;
        }
        out += group.isEmpty() ? QString(" ") : group;
        i = end;
    }
    return out;
}
}  // namespace

QString VisualText(const QLabel* label) {
    return Visual(label->text(), label->font(), label->layoutDirection());
}

QString VisualText(const QString& text, Qt::LayoutDirection direction) {
    return Visual(text, QFont(), direction);
}
