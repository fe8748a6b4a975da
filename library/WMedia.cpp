/*
 * A video or audio row: it reads the sizes, CDN numbers and chapters of its two file variants from
 * the entry, names its local files, packs itself into a MediaItem for the host, and puts download
 * and delete entries ahead of the base menu entries. Opening and the menu go through the host.
 */
#include "WMedia.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QMouseEvent>
#include <QPointer>

#include "core/Bidi.h"
#include "core/CourseJson.h"
#include "core/Settings.h"
#include "library/Host.h"
#include "library/TapAndHold.h"
#include "library/WAction.h"
#include "widgets/WDialog.h"

WMedia::WMedia(int number, const QJsonObject& entry, WSegment* segment, WExam* gate, const QDir& folder,
               SCourse* screen)
    : WContent(Media, number, entry, segment, gate, CourseJson::Int(entry.value("time")) / 1000, folder),
      audio(entry.value("type").toString() == "aud"),
      img(entry.value("img").toString()),
      folder(folder),
      screen(screen) {
    grabGesture(Qt::TapAndHoldGesture);
    const QJsonArray sizes = entry.value("size").toArray();
    const QJsonArray cdns = entry.value("cdn").toArray();
    // Index 0 is the full file and index 1 the low one, matching FilePath's "L" suffix.
    for (int i = 0; i < 2; ++i) {
        size[i] = CourseJson::Int64(sizes.at(i));
        cdn[i] = CourseJson::Int(cdns.at(i));
    }
    for (const QJsonValue& c : entry.value("items").toArray()) {
        const QJsonObject chapter = c.toObject();
        // Chapter times are kept as the entry gives them, not divided like the item's duration.
        chapters.append({chapter.value("name").toString(), CourseJson::Int(chapter.value("time"))});
    }
}

QString WMedia::FilePath(bool low) const {
    return folder.filePath(CourseJson::Hex(id) + (low ? "L.dulk" : ".dulk"));
}

MediaItem WMedia::Item() const {
    MediaItem item;
    item.id = id;
    item.size[0] = size[0];
    item.size[1] = size[1];
    item.cdn[0] = cdn[0];
    item.cdn[1] = cdn[1];
    item.audio = audio;
    item.name = name;
    item.duration = duration;
    item.chapters = chapters;
    return item;
}

bool WMedia::MenuVariant() const {
    // The low file is used only when the setting asks for it and the entry gives that file a size.
    return Settings::Get().vlow && size[1] != 0;
}

QList<QAction*> WMedia::MenuActions(QWidget* menu) {
    // An item without a well-formed id gets no entries at all, not even the base ones.
    if (!Playable())
        return {};
    const bool low = MenuVariant();
    const QFileInfo file(FilePath(low));
    QList<QAction*> actions;
    // Download is offered while the local file is missing or shorter than its listed size, e.g. 40
    // MB of 100 MB.
    if ((file.exists() ? file.size() : 0) < Size(low)) {
        auto* add = new WAction(tr("Add to Download List"), menu);
        connect(add, &QAction::triggered, this, [this, low] {
            if (Host* host = Host::Of(this))
                host->AddDownload(this, low);
        });
        actions.append(add);
    }
    if (file.exists()) {
        auto* del = new WAction(tr("Delete File"), menu);
        connect(del, &QAction::triggered, this, &WMedia::ConfirmDelete);
        actions.append(del);
    }
    return actions + WContent::MenuActions(menu);
}

void WMedia::ConfirmDelete() {
    // The handler checks self, so it does nothing if the row is deleted while the dialog is open.
    QPointer<WMedia> self(this);
    (new WDialog(window()))
        ->AddButton(tr("Cancel"))
        ->AddButton(tr("Delete File"),
                    [self] {
                        if (self)
                            if (Host* host = Host::Of(self))
                                host->DeleteFiles(self);
                    })
        ->SetMessage(tr("Delete %1 File?").arg(Bidi::Name(name.toHtmlEscaped())), true);
}

void WMedia::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnabled())
        return;
    if (event->button() == Qt::LeftButton)
        Open();
    else if (event->button() == Qt::RightButton)
        Menu(event->globalPos());
}

bool WMedia::event(QEvent* event) {
    // Tap-and-hold opens the menu like a right click; all other events go to the base row.
    if (isEnabled() && TapAndHold::Handle(event, [this](QPoint at) { Menu(at); }))
        return true;
    return WContent::event(event);
}
