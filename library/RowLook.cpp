/*
 * Keeps two process-wide values in function-local statics: a cache of small pictures rendered once
 * from SVG resources, and a font scaled so that its average character is about 78 pixels wide.
 * Icon, MeasureFont and Elide only read these values, so FillIcons and MakeMeasureFont must run
 * first. Until they do, Icon gives null pixmaps and Elide measures with a default QFont. Mark
 * rewrites a name label's text to highlight search matches. It keeps the label's original text as
 * a property on the label.
 */
#include "RowLook.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>
#include <QVariant>
#include <cmath>

#include "core/Bidi.h"
#include "core/BuildSettings.h"

namespace {
// Built on the first call and shared by every caller.
QHash<QString, QPixmap>& Icons() {
    static QHash<QString, QPixmap> icons;
    return icons;
}

QFont& Measure() {
    static QFont font;
    return font;
}

// A transparent square of size pixels; with no bounds given, the SVG is drawn over the whole
// pixmap.
QPixmap Render(const QString& file, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(file).render(&painter);
    return pixmap;
}
}  // namespace

void RowLook::FillIcons() {
    QHash<QString, QPixmap>& icons = Icons();
    // Any later call returns here, so the pictures are rendered only once.
    if (!icons.isEmpty())
        return;
    for (const char* kind : {"vid", "aud", "exm", "txt", "dls", "lock", "done"})
        icons.insert(kind, Render(QString(":/img/%1.svg").arg(kind), 13));
    icons.insert("uw", Render(":/img/arrow.svg", 15));
    icons.insert("ub", Render(":/img/arrow_b.svg", 15));
    // The down arrows are the up arrows turned half a turn, not files of their own.
    const QTransform turn = QTransform().rotate(180);
    icons.insert("dw", icons.value("uw").transformed(turn));
    icons.insert("db", icons.value("ub").transformed(turn));
}

QPixmap RowLook::Icon(const QString& key) {
    return Icons().value(key);
}

void RowLook::MakeMeasureFont() {
    QFont font("qxfont");
    font.setPointSize(100);
    // Measured at 100 points, then scaled linearly. For example, an average of 52 pixels gives
    // floor(78 / 52 * 100) = 150 points. When the metrics give no width, the font stays at 100
    // points.
    const qreal average = QFontMetricsF(font).averageCharWidth();
    if (average > 0)
        font.setPointSize(int(std::floor(78.0 / average * 100)));
    Measure() = font;
}

const QFont& RowLook::MeasureFont() {
    return Measure();
}

QString RowLook::Elide(const QString& text) {
    // The text passes through Bidi::Head first. The 2300-pixel limit is about 29 average
    // characters of this font (2300 / 78).
    return QFontMetrics(Measure()).elidedText(Bidi::Head(text), Qt::ElideRight, 2300);
}

void RowLook::Mark(QLabel* label, const QString& text) {
    // The label's first text is the name as shown; marks are only ever laid over that.
    QVariant kept = label->property("plain");
    if (!kept.isValid()) {
        kept = label->text();
        label->setProperty("plain", kept);
    }
    const QString plain = kept.toString();
    // A match is searched for case-insensitively, but the marked span keeps the name's own
    // letters.
    int at = text.isEmpty() ? -1 : plain.indexOf(text, 0, Qt::CaseInsensitive);
    if (at < 0) {
        // PlainText keeps a name containing < or & from being read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(plain);
        return;
    }
    // The mark uses the build's link colour as its background, with black text on it.
    const QString open = "<span style='background-color: " + BuildSettings::Get().link + "; color: #000'>";
    QString html;
    int from = 0;
    // Each search resumes after the previous match, so marks never overlap. In "aaa" with "aa",
    // only positions 0 and 1 are marked; the last "a" stays plain.
    for (; at >= 0; at = plain.indexOf(text, from, Qt::CaseInsensitive)) {
        html += plain.mid(from, at - from).toHtmlEscaped() + open +
                plain.mid(at, text.size()).toHtmlEscaped() + "</span>";
        from = at + text.size();
    }
    // Every piece is escaped, including the text between and after matches, so only the spans are
    // markup.
    html += plain.mid(from).toHtmlEscaped();
    label->setTextFormat(Qt::RichText);
    label->setText(html);
}
