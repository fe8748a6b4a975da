#pragma once

#include <QByteArray>
#include <QString>

class QSqlError;
class QWidget;
class Server;
class WContent;
class WMedia;
class WPane;

// What the library's screens and rows ask of the window that holds them. The main window
// implements it; a row finds it through its top-level widget, the one way rows reach it, so a
// row outside a main window (in a test) simply asks nothing.
class Host {
public:
    // The host that holds a widget, if any.
    static Host* Of(const QWidget* widget);

    // Opens a course of the library.
    virtual void Course(const QByteArray& lid, const QByteArray& cid) = 0;
    // Closes the open course and shows the library again (with an error unless code is 0).
    virtual void CloseCourse(int code, int systemCode, const QString& text) = 0;
    virtual void OpenItem(WContent* item) = 0;
    // Opens an item (a note's) and plays it from that second.
    virtual void OpenAt(WContent* item, int second) {
        Q_UNUSED(second)
        OpenItem(item);
    }
    virtual void AddDownload(WMedia* media, bool low) = 0;
    virtual void DeleteFiles(WMedia* media) = 0;
    // Files of a course are about to be deleted (one item's, or with item empty all of them):
    // the download list drops their rows and returns once nothing writes them any more.
    virtual void DropDownloads(const QByteArray& lid, const QByteArray& cid, const QByteArray& item) {
        Q_UNUSED(lid)
        Q_UNUSED(cid)
        Q_UNUSED(item)
    }
    // Opens the database error dialog unless the error is "no error"; true when it did.
    virtual bool DbError(const QSqlError& error) = 0;
    virtual void ClearError() = 0;
    virtual Server* Client() const = 0;
    // The download list screen for the sidebar, made once when the sidebar is built; null
    // leaves the sidebar a plain pane in its place.
    virtual WPane* DownloadList(QWidget* parent) {
        Q_UNUSED(parent)
        return nullptr;
    }

    // Marks an item of the open course done or not done by hand.
    virtual void MarkDone(WContent* item, bool done) {
        Q_UNUSED(item)
        Q_UNUSED(done)
    }
    // Opens a course of the library at the item opened last, where it was left.
    virtual void Continue(const QByteArray& lid, const QByteArray& cid, const QByteArray& item) {
        Q_UNUSED(lid)
        Q_UNUSED(cid)
        Q_UNUSED(item)
    }

    // The night download window chosen on the settings screen, (-1, 0) when off.
    virtual void Schedule(int from, int till) {
        Q_UNUSED(from)
        Q_UNUSED(till)
    }

protected:
    ~Host() = default;
};
