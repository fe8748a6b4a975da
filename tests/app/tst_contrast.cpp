/*
 * Checks the style's colour helpers on known colours, then checks every text, icon and focus ring
 * of the generated style sheet for the demo brand. The brand record is read from brand/demo.json
 * and turned into a sheet by StyleSheet::Make. Parse then splits the sheet into selector, property
 * and value. Each data row names a foreground and a background, either as "selector|property"
 * looked up in that map or as a fixed "#rgb" colour. The contrast ratio of the two must reach the
 * row's minimum, kText for text and kIcon for marks and rings.
 */
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/TestMain.h"
#include "core/BuildSettings.h"
#include "widgets/StyleSheet.h"

namespace {
// The demo brand's record, read from its file as the build reads it.
BuildSettings DemoBrand() {
    // If the file cannot be opened, every field stays empty; demoBrandReads catches that by its
    // check on accent.
    QFile file(QX_SOURCE_DIR "/brand/demo.json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // JSON that does not parse gives an empty object, so each field then reads as an empty string.
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    BuildSettings b;
    b.accent = o.value("accent").toString();
    b.sidebar = o.value("sidebar").toString();
    b.heading = o.value("heading").toString();
    b.text = o.value("text").toString();
    b.highlight = o.value("highlight").toString();
    b.highlightText = o.value("highlightText").toString();
    b.submit = o.value("submit").toString();
    b.warning = o.value("warning").toString();
    b.handleStart = o.value("handleStart").toString();
    b.handleEnd = o.value("handleEnd").toString();
    b.link = o.value("link").toString();
    // The value "w" makes demoBrandReads_data test icons as white, and any other value as black.
    b.iconVariant = o.value("iconVariant").toString();
    return b;
}

// selector -> property -> value, for the rules of a style sheet.
using Rules = QHash<QString, QHash<QString, QString>>;
Rules Parse(const QString& sheet) {
    Rules rules;
    // Each piece up to a '}' is one rule. For example, "A{color:#fff;}B{x:1}" gives
    // "A{color:#fff;" and "B{x:1". Nested braces are not handled.
    for (const QString& rule : sheet.split('}', Qt::SkipEmptyParts)) {
        const int open = rule.indexOf('{');
        if (open < 0)
            continue;
        // The whole trimmed selector text is the key, so a comma list such as "QLabel,
        // QPushButton, QCheckBox, QRadioButton" stays one key, and a data row must quote it
        // exactly as the sheet writes it. A selector that appears twice merges into one entry, and
        // the later value of a property wins.
        auto& props = rules[rule.left(open).trimmed()];
        for (const QString& decl : rule.mid(open + 1).split(';', Qt::SkipEmptyParts)) {
            // Splits at the first colon only, so a value containing colons keeps them. A
            // declaration starting with a colon or lacking one is skipped.
            const int colon = decl.indexOf(':');
            if (colon > 0)
                props.insert(decl.left(colon).trimmed(), decl.mid(colon + 1).trimmed());
        }
    }
    return rules;
}
}  // namespace

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void ratios() {
        // The two ends of the ratio's range: 21 for white on black, and 1 for any colour against
        // itself.
        QCOMPARE(StyleSheet::Contrast(Qt::white, Qt::black), 21.0);
        QCOMPARE(StyleSheet::Contrast(QColor("#777"), QColor("#777")), 1.0);
        // Compared within 0.01, since the ratio is not a round number.
        QVERIFY(qAbs(StyleSheet::Contrast(Qt::white, QColor("#ddaa00")) - 2.14) < 0.01);
        // TextOn picks black on the light yellow and white on the dark purple.
        QCOMPARE(StyleSheet::TextOn(QColor("#ddaa00")), QColor(Qt::black));
        QCOMPARE(StyleSheet::TextOn(QColor("#110022")), QColor(Qt::white));
        // A shade keeps its hue's side and stops as soon as it reads.
        const QColor deep = StyleSheet::Shade(QColor("#ddaa00"), Qt::white, 4.5);
        // The bounds check that the shade clears 4.5 but stays below 4.8, not far past the
        // threshold.
        QVERIFY(StyleSheet::Contrast(deep, Qt::white) >= 4.5);
        QVERIFY(StyleSheet::Contrast(deep, Qt::white) < 4.8);
        // A colour that already reads 4.5 against white is returned unchanged.
        QCOMPARE(StyleSheet::Shade(QColor("#123456"), Qt::white, 4.5), QColor("#123456"));
    }

    // Every text and icon of the style on the demo brand's colours, against what is behind it.
    void demoBrandReads_data() {
        QTest::addColumn<QString>("fore");  // "selector|property", or "#rgb" for a fixed colour
        QTest::addColumn<QString>("back");
        QTest::addColumn<double>("minimum");
        const BuildSettings b = DemoBrand();
        // Icons are tested as plain white or black, chosen by the brand's icon variant.
        const QString icon = b.iconVariant == "w" ? "#FFF" : "#000";
        // Text rows use the text minimum; icons, marks and focus rings use the icon minimum.
        const double text = StyleSheet::kText, mark = StyleSheet::kIcon;
        QTest::newRow("sidebar head title") << "#SHead QLabel|color"
                                            << "#SHead|background" << text;
        QTest::newRow("sidebar head icons") << icon << "#SHead|background" << mark;
        QTest::newRow("sidebar text") << "QLabel, QPushButton, QCheckBox, QRadioButton|color"
                                      << "WSide|background" << text;
        QTest::newRow("section heading") << "#sect|color"
                                         << "WSide|background" << text;
        QTest::newRow("row name") << "#name|color"
                                  << "WSide|background" << text;
        QTest::newRow("row description") << "#desc|color"
                                         << "WSide|background" << text;
        QTest::newRow("row time") << "#time|color"
                                  << "WSide|background" << text;
        QTest::newRow("row arrows") << icon << "WSide|background" << mark;
        // These come straight from the brand record, not the sheet, so the colour lookup must see
        // them as fixed colours.
        QTest::newRow("active row") << b.highlightText << b.highlight << text;
        QTest::newRow("active row link") << b.link << b.highlight << text;
        QTest::newRow("chosen language") << "QListWidget|color"
                                         << "QListWidget:item:selected|background" << text;
        QTest::newRow("menu entry") << "QMenu::item|color"
                                    << "QMenu::item:selected|background" << text;
        QTest::newRow("menu label") << "QMenu QLabel|color"
                                    << "QMenu QLabel:hover|background" << text;
        QTest::newRow("list choice") << "QComboBox QAbstractItemView|selection-color"
                                     << "QComboBox QAbstractItemView|selection-background-color" << text;
        QTest::newRow("submit") << "#submit QLabel|color"
                                << "#submit|background" << text;
        QTest::newRow("reset") << "#reset|color"
                               << "#reset|background" << text;
        QTest::newRow("error in a dialog") << "#error|color"
                                           << "QDialog|background-color" << text;
        QTest::newRow("error in the sidebar") << "#error|color"
                                              << "WSide|background" << text;
        QTest::newRow("dialog button") << "QDialog > #btns QPushButton|color"
                                       << "QDialog > #btns QPushButton|background" << text;
        QTest::newRow("ticked box") << "QCheckBox::indicator:checked|background-color"
                                    << "QCheckBox::indicator|background-color" << mark;
        QTest::newRow("chosen radio") << "QRadioButton::indicator::checked|background-color"
                                      << "QRadioButton::indicator|background-color" << mark;

        // The focus ring against what lies on either side of it, wherever a control can be.
        const QString ring =
            "QPushButton:focus, WCourse:focus, WSegHead:focus, WContent:focus, BLoad:focus, "
            "QPushButton#continue:focus, #welcome QPushButton#add:focus|border";
        QTest::newRow("focus ring on the sidebar") << ring << "WSide|background" << mark;
        QTest::newRow("focus ring on the sidebar's head") << ring << "#SHead|background" << mark;
        QTest::newRow("focus ring on the active row") << ring << b.highlight << mark;
        QTest::newRow("focus ring in a dialog") << ring << "QDialog|background-color" << mark;
        // A fixed black stands for the player area behind a focused control.
        QTest::newRow("focus ring on the player") << ring << "#000" << mark;
        QTest::newRow("focus ring round a filled button")
            << ring << "QPushButton#continue, #welcome QPushButton#add|background" << mark;
        QTest::newRow("focus ring round an exam button") << ring << "#409" << mark;
        QTest::newRow("combo box ring on its face") << "QComboBox:focus|border"
                                                    << "QComboBox|background" << mark;
        QTest::newRow("combo box ring on the sidebar") << "QComboBox:focus|border"
                                                       << "WSide|background" << mark;
        // A check box or radio button shows the focus on its mark, between its face and the sidebar.
        const QString indicator = "QCheckBox::indicator:focus, QRadioButton::indicator:focus|border";
        QTest::newRow("check mark ring on its face")
            << indicator << "QCheckBox::indicator|background-color" << mark;
        QTest::newRow("radio mark ring on its face")
            << indicator << "QRadioButton::indicator|background-color" << mark;
        QTest::newRow("check mark ring on the sidebar") << indicator << "WSide|background" << mark;
        const QString light = "MError QPushButton:focus, MLoad QPushButton:focus|border";
        QTest::newRow("overlay button ring on its face") << light << "MError QPushButton|background" << mark;
        QTest::newRow("overlay button ring on its bar") << light << "MError #Btns|background" << mark;
    }
    void demoBrandReads() {
        QFETCH(QString, fore);
        QFETCH(QString, back);
        QFETCH(double, minimum);
        const BuildSettings b = DemoBrand();
        QVERIFY(!b.accent.isEmpty());
        const Rules rules = Parse(StyleSheet::Make(b));
        const auto colour = [&rules](const QString& ref) {
            if (ref.startsWith('#') && !ref.contains('|'))
                return QColor(ref);
            const QStringList parts = ref.split('|');
            // A border reads "2px solid #rgb": its colour is the last word.
            return QColor(rules.value(parts[0]).value(parts[1]).split(' ').last());
        };
        const QColor f = colour(fore), g = colour(back);
        QVERIFY2(f.isValid() && g.isValid(), qPrintable(fore + " on " + back));
        const double ratio = StyleSheet::Contrast(f, g);
        // On failure it prints both colours and the ratio to two decimals, such as "#aabbcc on
        // #ffffff: 3.21".
        QVERIFY2(ratio >= minimum,
                 qPrintable(QString("%1 on %2: %3").arg(f.name(), g.name()).arg(ratio, 0, 'f', 2)));
    }
};

QX_TEST_MAIN(TestContrast)
#include "tst_contrast.moc"
