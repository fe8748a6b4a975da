/*
 * Checks how the Settings record reads and writes the store's configs table, one key per row. Each
 * test starts from a fresh data folder with the store opened, and closes the store afterwards. Put
 * plants raw rows before a Settings is built, because every test relies on the record reading the
 * table when it is constructed. Row reads back what a store call wrote, and Field lets one
 * data-driven test compare any numeric key.
 */
#include <QSqlQuery>
#include <QVariant>

#include "common/TestMain.h"
#include "core/Settings.h"
#include "core/Store.h"

namespace {
// REPLACE overwrites an earlier row of the same key, so a test can plant a value over whatever the
// store already holds. A failed exec is recorded but returns only from this helper.
void Put(const QString& key, const QByteArray& val) {
    QSqlQuery q;
    q.prepare("REPLACE INTO configs (key, val) VALUES (?, ?)");
    q.addBindValue(key);
    q.addBindValue(val);
    QVERIFY(q.exec());
}

QByteArray Row(const QString& key) {
    QSqlQuery q;
    q.prepare("SELECT val FROM configs WHERE key=?");
    q.addBindValue(key);
    return q.exec() && q.next() ? q.value(0).toByteArray() : QByteArray("<none>");
}

// The record's field for a key, as the number the tests compare.
int Field(const Settings& s, const QString& key) {
    // Each field is turned into an int, so booleans compare as 0 or 1.
    if (key == "ppause")
        return s.ppause;
    if (key == "pcont")
        return s.pcont;
    if (key == "prate")
        return s.prate;
    if (key == "pratea")
        return s.pratea;
    if (key == "pgain")
        return s.pgain;
    if (key == "pcache")
        return s.pcache;
    if (key == "dlfrom")
        return s.dlfrom;
    if (key == "dltill")
        return s.dltill;
    if (key == "vlow")
        return s.vlow;
    if (key == "vhwd")
        return s.vhwd;
    if (key == "vgpu")
        return s.vgpu;
    if (key == "vquality")
        return s.vquality;
    if (key == "arate")
        return s.arate;
    if (key == "amono")
        return s.amono;
    if (key == "aamp")
        return s.aamp;
    // A key with no branch here stops the whole run instead of passing unnoticed.
    qFatal("unknown key");
}
}  // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init() {
        TestEnv::FreshDataFolder();
        QVERIFY(Store::Open());
    }
    void cleanup() { Store::Close(); }

    // A fresh store holds no settings rows, so each value here is the record's own default; pcont
    // starts true and dlfrom starts at -1.
    void emptyStoreGivesDefaults() {
        Settings s;
        QCOMPARE(s.plang, QString());
        QCOMPARE(bool(s.ppause), false);
        QCOMPARE(bool(s.pcont), true);
        QCOMPARE(int(s.prate), 5);
        QCOMPARE(bool(s.pratea), false);
        QCOMPARE(int(s.pgain), 50);
        QCOMPARE(int(s.pcache), 2);
        QCOMPARE(int(s.dlfrom), -1);
        QCOMPARE(int(s.dltill), 0);
        QCOMPARE(bool(s.vlow), false);
        QCOMPARE(bool(s.vgpu), false);
        QCOMPARE(int(s.vquality), 1);
        QCOMPARE(s.adevice, QString("Default Output Device"));
        QCOMPARE(int(s.arate), 0);
        QCOMPARE(s.asample, QString("Auto"));
        QCOMPARE(int(s.amono), 0);
        QCOMPARE(int(s.aamp), 0);
        QCOMPARE(s.vapi, QString("Auto"));
        QVERIFY(s.precs.isEmpty());
    }

    void loadRules_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("loaded");
        // pcache is held to 1..100: "500" loads as 100, while zero, a negative count and text all
        // load as 1 rather than the default 2.
        QTest::newRow("pcache above range") << "pcache" << QByteArray("500") << 100;
        QTest::newRow("pcache zero") << "pcache" << QByteArray("0") << 1;
        QTest::newRow("pcache negative") << "pcache" << QByteArray("-4") << 1;
        QTest::newRow("pcache not a number") << "pcache" << QByteArray("lots") << 1;
        QTest::newRow("pcache in range") << "pcache" << QByteArray("64") << 64;
        // vquality is held to 1..3, and text loads as 1.
        QTest::newRow("vquality above range") << "vquality" << QByteArray("7") << 3;
        QTest::newRow("vquality zero") << "vquality" << QByteArray("0") << 1;
        QTest::newRow("vquality not a number") << "vquality" << QByteArray("high") << 1;
        // prate is not clamped, and text loads as 0, not the default 5.
        QTest::newRow("prate not clamped") << "prate" << QByteArray("15") << 15;
        QTest::newRow("prate not a number") << "prate" << QByteArray("fast") << 0;
        QTest::newRow("pgain") << "pgain" << QByteArray("80") << 80;
        // A boolean is true for any non-zero number and false for text, even for pcont, whose
        // default is true.
        QTest::newRow("boolean any non-zero") << "ppause" << QByteArray("7") << 1;
        QTest::newRow("boolean not a number") << "pcont" << QByteArray("yes") << 0;
        QTest::newRow("dlfrom") << "dlfrom" << QByteArray("22") << 22;
        QTest::newRow("dltill") << "dltill" << QByteArray("6") << 6;
        QTest::newRow("vlow") << "vlow" << QByteArray("1") << 1;
        QTest::newRow("vgpu") << "vgpu" << QByteArray("1") << 1;
        QTest::newRow("vhwd") << "vhwd" << QByteArray("1") << 1;
        QTest::newRow("arate") << "arate" << QByteArray("48000") << 48000;
        QTest::newRow("amono") << "amono" << QByteArray("1") << 1;
        QTest::newRow("aamp") << "aamp" << QByteArray("1") << 1;
        QTest::newRow("pratea") << "pratea" << QByteArray("1") << 1;
    }
    void loadRules() {
        QFETCH(QString, key);
        QFETCH(QByteArray, stored);
        QFETCH(int, loaded);
        // The row goes in before the record is built; a Settings made earlier would not see it.
        Put(key, stored);
        Settings s;
        QCOMPARE(Field(s, key), loaded);
    }

    void textsAndUnknownKeys() {
        Put("plang", "Farsi");
        Put("adevice", QString("Speakers (\u0647)").toUtf8());
        Put("asample", "Int16");
        Put("vapi", "GL");
        // The length is given because the bytes start with zero; the raw bytes, 0xff included,
        // must come back untouched.
        Put("precs", QByteArray("\x00\x01\xff", 3));
        // This row and the two after it must leave the loaded fields alone.
        Put("PLANG", "English");  // keys are case-sensitive
        Put("devid", QByteArray(16, '\x07'));
        Put("whatever", "1");
        Settings s;
        QCOMPARE(s.plang, QString("Farsi"));
        QCOMPARE(s.adevice, QString("Speakers (\u0647)"));
        QCOMPARE(s.asample, QString("Int16"));
        QCOMPARE(s.vapi, QString("GL"));
        QCOMPARE(s.precs, QByteArray("\x00\x01\xff", 3));
    }

    void writesOnlyTheRowAsked() {
        Settings s;
        s.pcache = 40;
        // Each store call writes the value it is passed, so the field and the call are set
        // together.
        s.StoreInt("pcache", s.pcache);
        s.vlow = true;
        s.StoreInt("vlow", s.vlow);
        s.SetLanguage("English");
        s.adevice = "Card \u00e9";
        s.StoreText("adevice", s.adevice);
        QCOMPARE(Row("pcache"), QByteArray("40"));
        QCOMPARE(Row("vlow"), QByteArray("1"));
        QCOMPARE(Row("plang"), QByteArray("English"));
        QCOMPARE(Row("adevice"), QString("Card \u00e9").toUtf8());
        // Each store writes its own row and nothing else: rate and volume, changed in memory
        // all along, reach the store only at the orderly close.
        s.prate = 9;
        // The row gets 60 from the argument, not from the record's pgain.
        s.StoreInt("pgain", 60);
        QSqlQuery keys("SELECT key FROM configs ORDER BY key");
        QStringList stored;
        while (keys.next()) stored << keys.value(0).toString();
        // Ordered by key; ver is the one row here that none of these calls wrote, and prate has no
        // row.
        QCOMPARE(stored, QStringList({"adevice", "pcache", "pgain", "plang", "ver", "vlow"}));

        Settings again;
        QCOMPARE(int(again.pcache), 40);
        QCOMPARE(bool(again.vlow), true);
        QCOMPARE(again.plang, QString("English"));
        QCOMPARE(again.adevice, QString("Card \u00e9"));
        // Only stored rows reach the next record, so the in-memory prate of 9 is lost and the
        // default 5 loads.
        QCOMPARE(int(again.prate), 5);
    }

    void unreadableConfigsGivesDefaults() {
        // With the table gone every read fails, and the record still comes up with its defaults.
        QVERIFY(QSqlQuery().exec("DROP TABLE configs"));
        Settings s;
        QCOMPARE(int(s.pcache), 2);
        QCOMPARE(s.plang, QString());
    }
};

QX_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
