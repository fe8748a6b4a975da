/*
 * Holds every user preference in one record that Get() reaches through a file-level pointer.
 * Constructing a Settings pushes it as the current record, and destroying it pops back to the one
 * before. Load first resets every field to its default, then overwrites the fields whose keys
 * appear in the configs table. The Store functions write a single row through one prepared
 * statement and leave the fields unchanged.
 */
#include "Settings.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <algorithm>

namespace {
// The record Get() returns. The constructor sets it, and the destructor hands it back to
// previous_.
Settings* current = nullptr;

// Converts through the string, so a value stored as bytes by StoreInt still parses: the bytes "12"
// give 12.
int ToInt(const QVariant& v) {
    return v.toString().toInt();  // not a number: 0
}

// "x,y,w,h"; anything else is no rectangle.
QRect ToRect(const QString& text) {
    // For example, "10,20,300,200" gives QRect(10,20,300,200). "10,20,300" has three parts and
    // gives an empty QRect. "a,b,c,d" fails at its first part.
    const QStringList parts = text.split(',');
    if (parts.size() != 4)
        return QRect();
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        if (!ok)
            return QRect();
    }
    return QRect(v[0], v[1], v[2], v[3]);
}
}  // namespace

// previous_ is read before current is overwritten, so nested records unwind in order.
Settings::Settings() : previous_(current), writer_(std::make_unique<QSqlQuery>()) {
    current = this;
    Load();
}

Settings::~Settings() {
    // A record destroyed while another one is current leaves current unchanged.
    if (current == this)
        current = previous_;
}

Settings& Settings::Get() {
    // A Settings must be alive before any call.
    Q_ASSERT(current);
    return *current;
}

void Settings::Defaults() {
    plang.clear();
    ppause = false;
    pcont = true;
    prate = 5;
    pratea = false;
    pgain = 50;
    pcache = 2;
    dlfrom = -1;
    dltill = 0;
    vlow = false;
    vhwd = false;
    vgpu = false;
    vquality = 1;
    adevice = "Default Output Device";
    arate = 0;
    asample = "Auto";
    amono = 0;
    aamp = 0;
    vapi = "Auto";
    precs.clear();
    autonext = true;
    cshow = false;
    clang.clear();
    wrect = QRect();
    wside = true;
    wcourse.clear();
    wsegs.clear();
}

void Settings::Load() {
    // Keys missing from the table keep their defaults, and a failed query leaves only the
    // defaults.
    Defaults();
    QSqlQuery q;
    if (!q.exec("SELECT * FROM configs"))
        return;
    // The query is SELECT *, so the key and value columns are found by name.
    const int keyCol = q.record().indexOf("key");
    const int valCol = q.record().indexOf("val");
    while (q.next()) {
        const QString key = q.value(keyCol).toString();
        const QVariant val = q.value(valCol);
        const int n = ToInt(val);
        // Unknown keys are ignored. Clamped keys are brought into range, so a pcache of 0 becomes
        // 1 and a vquality of 7 becomes 3.
        if (key == "plang")
            plang = QString::fromUtf8(val.toByteArray());
        else if (key == "ppause")
            ppause = n != 0;
        else if (key == "pcont")
            pcont = n != 0;
        else if (key == "prate")
            prate = n;
        else if (key == "pratea")
            pratea = n != 0;
        else if (key == "pgain")
            pgain = n;
        else if (key == "pcache")
            pcache = std::clamp(n, 1, 100);
        else if (key == "dlfrom")
            dlfrom = n;
        else if (key == "dltill")
            dltill = n;
        else if (key == "vlow")
            vlow = n != 0;
        else if (key == "vhwd")
            vhwd = n != 0;
        else if (key == "vgpu")
            vgpu = n != 0;
        else if (key == "vquality")
            vquality = std::clamp(n, 1, 3);
        else if (key == "adevice")
            adevice = QString::fromUtf8(val.toByteArray());
        else if (key == "arate")
            arate = n;
        else if (key == "asample")
            asample = QString::fromUtf8(val.toByteArray());
        else if (key == "amono")
            amono = n;
        else if (key == "aamp")
            aamp = n;
        else if (key == "vapi")
            vapi = QString::fromUtf8(val.toByteArray());
        else if (key == "precs")
            precs = val.toByteArray();
        else if (key == "autonext")
            autonext = n != 0;
        else if (key == "cshow")
            cshow = n != 0;
        else if (key == "clang")
            clang = QString::fromUtf8(val.toByteArray());
        else if (key == "wrect")
            wrect = ToRect(QString::fromUtf8(val.toByteArray()));
        else if (key == "wside")
            wside = n != 0;
        else if (key == "wcourse")
            wcourse = QString::fromUtf8(val.toByteArray());
        else if (key == "wsegs")
            wsegs = QString::fromUtf8(val.toByteArray());
    }
}

void Settings::StoreBytes(const QString& key, const QByteArray& bytes) {
    // One prepared statement reused for every write; its outcome is not checked.
    if (writer_->lastQuery().isEmpty())
        writer_->prepare("REPLACE INTO configs (key, val) VALUES (?, ?)");
    // The positional binds overwrite the previous call's values on the reused statement.
    writer_->bindValue(0, key);
    writer_->bindValue(1, bytes);
    writer_->exec();
}

void Settings::StoreText(const QString& key, const QString& text) {
    StoreBytes(key, text.toUtf8());
}

void Settings::StoreInt(const QString& key, int value) {
    StoreBytes(key, QByteArray::number(value));
}

void Settings::StoreRect(const QString& key, const QRect& rect) {
    // The text matches what ToRect parses. An empty QRect is stored as "0,0,0,0" and reads back as
    // an empty rectangle.
    StoreText(key, QString("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
}

void Settings::SetLanguage(const QString& language) {
    // The field is set here because StoreText writes only the row.
    plang = language;
    StoreText("plang", language);
}
