#pragma once

#include <QDir>
#include <QList>

#include "engine/MediaItem.h"
#include "library/WContent.h"

class SCourse;

// A video or audio item: what the player, the download and the media menu need of it.
class WMedia : public WContent {
    Q_OBJECT
public:
    using Chapter = MediaChapter;

    WMedia(int number, const QJsonObject& entry, WSegment* segment, WExam* gate, const QDir& folder,
           SCourse* screen);

    // Index 0 the normal file, 1 the low-complexity variant.
    qint64 Size(bool low) const { return size[low ? 1 : 0]; }
    int Cdn(bool low) const { return cdn[low ? 1 : 0]; }
    // The variant's file in the storage folder: <id hex>[L].dulk
    QString FilePath(bool low) const;
    // What the media engine needs to play it.
    MediaItem Item() const;
    // The variant the menu offers: the low-complexity one when it is preferred and exists.
    bool MenuVariant() const;

    // The row's context menu adds the variant to the download list while its file is short and
    // deletes the files while it exists, before the entries every item has.
    QList<QAction*> MenuActions(QWidget* menu) override;

    const bool audio;
    const QString img;        // picture file name in the data folder
    qint64 size[2] = {0, 0};  // bytes of media data
    int cdn[2] = {0, 0};      // content-server value of each file
    QList<Chapter> chapters;
    const QDir folder;
    SCourse* const screen;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ConfirmDelete();
};
