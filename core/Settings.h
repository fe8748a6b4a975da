#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <atomic>
#include <memory>

class QSqlQuery;

// Every user preference, loaded once from the store's configs table and written back key by
// key. Written by the main thread only; the media and download threads read the atomic
// numeric fields, so they see either the old or the new value.
class Settings {
public:
    // Loads the defaults, then every stored row. Becomes the process's record (Get()).
    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    static Settings& Get();

    void Load();

    // Write only the row; the caller has already changed the field.
    void StoreText(const QString& key, const QString& text);
    void StoreBytes(const QString& key, const QByteArray& bytes);
    void StoreInt(const QString& key, int value);
    void StoreRect(const QString& key, const QRect& rect);

    void SetLanguage(const QString& language);

    QString plang;                    // interface language; empty = not chosen yet
    std::atomic<bool> ppause{false};  // pause when the window loses activation
    std::atomic<bool> pcont{true};    // continue from the stored position
    std::atomic<int> prate{5};        // rate step; rate = (prate + 5) / 10
    std::atomic<bool> pratea{false};  // the raised-rate notice was acknowledged
    std::atomic<int> pgain{50};       // volume in percent
    std::atomic<int> pcache{2};       // read-ahead in megabytes, 1..100
    std::atomic<int> dlfrom{-1};      // night download window start hour; -1 off
    std::atomic<int> dltill{0};       // night download window end hour
    std::atomic<bool> vlow{false};    // prefer the low-complexity variant
    std::atomic<bool> vhwd{false};
    std::atomic<bool> vgpu{false};  // GPU video surface
    std::atomic<int> vquality{1};   // 1 high, 2 medium, 3 low
    QString adevice{"Default Output Device"};
    std::atomic<int> arate{0};  // output sample rate; 0 automatic
    QString asample{"Auto"};    // Auto, Float, Int16, Int32, UInt8
    std::atomic<int> amono{0};
    std::atomic<int> aamp{0};
    QString vapi{"Auto"};              // kept, no effect
    QByteArray precs;                  // kept, no effect
    std::atomic<bool> autonext{true};  // offer the next lesson when one ends
    std::atomic<bool> cshow{false};    // captions shown over the picture
    QString clang;                     // language tag of the caption track last chosen

    // Where the learner left the window, stored at close and restored at start.
    QRect wrect;                    // normal geometry; empty = never stored
    std::atomic<bool> wside{true};  // sidebar open
    QString wcourse;                // open course: package id hex "/" course id hex; empty = none
    QString wsegs;                  // its expanded segments, indices joined by ","

    // Not stored: fixed at start-up from the installed catalogue.
    bool rtl = false;

private:
    void Defaults();
    Settings* previous_;  // the record that was current before this one (tests nest them)
    // Kept prepared; only this file speaks SQL, so the layers above need no database headers.
    std::unique_ptr<QSqlQuery> writer_;
};
