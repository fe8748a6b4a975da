#pragma once

#include <QDir>

#include "library/WContent.h"

// A text article; "dls" articles only show another icon.
class WText : public WContent {
    Q_OBJECT
public:
    WText(int number, const QJsonObject& entry, WSegment* segment, WExam* gate, const QDir& folder);

    // The article with every "/img" turned into the data folder's path.
    const QString html;
};
