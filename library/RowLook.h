#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>

class QLabel;

// What every library row looks up rather than makes: the shared small pictures and the font
// names are measured with. The main window fills both once at start.
class RowLook {
public:
    // The row pictures: item kinds ("vid", "aud", "exm", "txt", "dls"), the item marks ("lock",
    // "done") and the segment arrows ("uw", "ub", "dw", "db"); an unknown key gives an empty
    // picture.
    static void FillIcons();
    static QPixmap Icon(const QString& key);
    // The font whose average character is about 78 pixels wide; names are elided with it.
    static void MakeMeasureFont();
    static const QFont& MeasureFont();
    // text cut at the right end to 2300 pixels of the measuring font.
    static QString Elide(const QString& text);
    // Marks every place the search text appears in a name label (case aside); an empty text
    // or no match gives the plain name back.
    static void Mark(QLabel* label, const QString& text);
};
