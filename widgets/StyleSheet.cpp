#include "StyleSheet.h"

#include <QFile>
#include <QLineEdit>
#include <cmath>
#include <utility>

#include "core/BuildSettings.h"
#include "core/Log.h"

QString StyleSheet::Make(const BuildSettings& b) {
    QFile file(":/style.qss");
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "no style sheet in the resources";
        return {};
    }
    // The file holds one rule per line for reading; the sheet is the rules joined.
    QString s;
    for (const QByteArray& line : file.readAll().split('\n')) s += QString::fromUtf8(line.trimmed());

    // A bright brand colour behind white text or icons is deepened until they read on it; the
    // warning colour of error lines is lightened until it reads on the dialogs' background.
    const QColor white(Qt::white);
    const QString accentDeep = Shade(QColor(b.accent), white, kText).name();
    const QString warningText = Shade(QColor(b.warning), QColor(kDialog), kText).name();
    const std::pair<const char*, QString> fields[] = {
        {"accentDeep", accentDeep},
        {"accent", b.accent},
        {"sidebar", b.sidebar},
        {"heading", b.heading},
        {"text", b.text},
        {"onSubmit", TextOn(QColor(b.submit)).name()},
        {"submit", b.submit},
        {"onWarning", TextOn(QColor(b.warning)).name()},
        {"warningText", warningText},
        {"warning", b.warning},
        {"focusOnLight", FocusOnLight(b).name()},
        {"focus", Focus(b).name()},
        {"handleStart", b.handleStart},
        {"handleEnd", b.handleEnd},
    };
    for (const auto& [name, value] : fields) s.replace(QString("@%1@").arg(name), value);
    if (s.contains('@'))
        qCWarning(lcUi) << "style sheet placeholder without a build setting";
    return s;
}

namespace {
double Channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}
}  // namespace

double StyleSheet::Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor StyleSheet::Focus(const BuildSettings& b) {
    const QColor accentDeep = Shade(QColor(b.accent), Qt::white, kText);
    const QColor around[] = {QColor(b.sidebar), accentDeep, QColor(b.highlight), QColor(kDialog), Qt::black};
    for (const QColor& ring : {QColor(b.accent), QColor(b.text), TextOn(QColor(b.sidebar))}) {
        bool reads = ring.isValid();
        for (const QColor& back : around) reads = reads && Contrast(ring, back) >= kIcon;
        if (reads)
            return ring;
    }
    return TextOn(QColor(b.sidebar));
}

QColor StyleSheet::FocusOnLight(const BuildSettings& b) {
    // A little over the ratio: the shade is rounded to whole channels when it is written.
    return Shade(QColor(b.accent), QColor(kLightFace), kIcon + 0.05);
}

QColor StyleSheet::TextOn(const QColor& background) {
    const QColor white(Qt::white), black(Qt::black);
    return Contrast(background, white) >= Contrast(background, black) ? white : black;
}

QColor StyleSheet::Shade(const QColor& colour, const QColor& against, double ratio) {
    if (Contrast(colour, against) >= ratio)
        return colour;
    // Away from the reference: darker against a light one, lighter against a dark one.
    const QColor target = Luminance(against) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    QColor shade = colour;
    for (int step = 1; step <= 100 && Contrast(shade, against) < ratio; ++step) {
        const double t = step / 100.0;
        shade = QColor::fromRgbF(colour.redF() + (target.redF() - colour.redF()) * t,
                                 colour.greenF() + (target.greenF() - colour.greenF()) * t,
                                 colour.blueF() + (target.blueF() - colour.blueF()) * t);
    }
    return shade;
}

void StyleSheet::DimPlaceholder(QLineEdit* field) {
    field->ensurePolished();
    QPalette palette = field->palette();
    QColor dim = palette.color(QPalette::Text);
    dim.setAlphaF(kPlaceholder);
    palette.setColor(QPalette::PlaceholderText, dim);
    field->setPalette(palette);
}
