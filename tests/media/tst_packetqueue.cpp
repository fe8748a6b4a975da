#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <functional>

#include "common/EngineTestMain.h"
#include "common/Worker.h"
#include "engine/FFmpeg.h"
#include "engine/PacketQueue.h"

namespace {
constexpr AVRational kMillis{1, 1000};

void CountFree(void* freed, uint8_t* data) {
    ++*static_cast<std::atomic<int>*>(freed);
    av_free(data);
}

// A packet of this many bytes and milliseconds, numbered by its pts, whose buffer counts its
// release when freed is given: a packet the queue forgets to free shows in the count.
ff::PacketPtr Packet(int bytes, qint64 ms = 0, qint64 number = 0, std::atomic<int>* freed = nullptr) {
    ff::PacketPtr p(av_packet_alloc());
    auto* data = static_cast<uint8_t*>(av_mallocz(size_t(qMax(bytes, 1))));
    p->buf = freed ? av_buffer_create(data, size_t(bytes), CountFree, freed, 0)
                   : av_buffer_create(data, size_t(bytes), av_buffer_default_free, nullptr, 0);
    p->data = data;
    p->size = bytes;
    p->duration = ms;
    p->pts = number;
    return p;
}

bool Put(PacketQueue& q, ff::PacketPtr p, int serial = 1) {
    return q.Put(p, serial, 0);
}

using Sizes = QList<int>;
}  // namespace

class TestPacketQueue : public QObject {
    Q_OBJECT
private slots:
    // Whether a packet fits is decided before it is taken in, against both bounds; an empty
    // queue takes any packet, so one larger than the bounds cannot wait for ever.
    void boundsDecideWhetherAPacketWaits_data() {
        QTest::addColumn<qint64>("maxBytes");  // without the entries' overhead
        QTest::addColumn<double>("maxSeconds");
        QTest::addColumn<Sizes>("queued");  // bytes of each queued packet
        QTest::addColumn<int>("queuedMs");  // duration of each queued packet
        QTest::addColumn<int>("bytes");     // of the next packet
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("fits");
        QTest::newRow("room in both") << qint64(1000) << 1.0 << Sizes{400} << 400 << 500 << 500 << true;
        QTest::newRow("bytes reach the bound") << qint64(1000) << 1.0 << Sizes{400} << 0 << 600 << 0 << true;
        QTest::newRow("bytes over the bound") << qint64(1000) << 1.0 << Sizes{400} << 0 << 601 << 0 << false;
        QTest::newRow("seconds reach the bound")
            << qint64(1000) << 1.0 << Sizes{1, 1} << 300 << 1 << 400 << true;
        QTest::newRow("seconds over the bound")
            << qint64(1000) << 1.0 << Sizes{1, 1} << 300 << 1 << 401 << false;
        QTest::newRow("unknown durations count nothing")
            << qint64(1000) << 1.0 << Sizes{1, 1, 1, 1} << -1 << 1 << 0 << true;
        QTest::newRow("oversize into an empty queue")
            << qint64(1000) << 1.0 << Sizes{} << 0 << 5000 << 0 << true;
        QTest::newRow("long into an empty queue") << qint64(1000) << 1.0 << Sizes{} << 0 << 1 << 5000 << true;
        QTest::newRow("oversize behind one byte")
            << qint64(1000) << 1.0 << Sizes{1} << 0 << 5000 << 0 << false;
    }
    void boundsDecideWhetherAPacketWaits() {
        QFETCH(qint64, maxBytes);
        QFETCH(double, maxSeconds);
        QFETCH(Sizes, queued);
        QFETCH(int, queuedMs);
        QFETCH(int, bytes);
        QFETCH(int, ms);
        QFETCH(bool, fits);
        const qint64 overhead = PacketQueue::kOverhead;
        PacketQueue q(maxBytes + overhead * (queued.size() + 1), maxSeconds);
        q.Begin(1, kMillis);
        qint64 queuedBytes = 0;
        for (int size : queued) {
            QVERIFY(Put(q, Packet(size, queuedMs)));
            queuedBytes += size + overhead;
        }
        QCOMPARE(q.Bytes(), queuedBytes);
        QCOMPARE(q.Seconds(), qMax(queuedMs, 0) * queued.size() / 1000.0);

        ff::PacketPtr next = Packet(bytes, ms);
        QCOMPARE(q.Put(next, 1, 0), fits);
        // A packet left out stays with the caller; one taken in is the queue's.
        QCOMPARE(next == nullptr, fits);
        QCOMPARE(q.Count(), queued.size() + (fits ? 1 : 0));
        QCOMPARE(q.Bytes(), queuedBytes + (fits ? bytes + overhead : 0));
    }

    // The demuxer's rule: enough once more than a few packets and a second of them are
    // queued, or once the stream's end is.
    void enoughWantsPacketsAndASecond_data() {
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("ms");  // each
        QTest::addColumn<bool>("end");
        QTest::addColumn<bool>("enough");
        const int n = PacketQueue::kEnoughPackets;
        QTest::newRow("empty") << 0 << 0 << false << false;
        QTest::newRow("many but short") << n + 1 << 10 << false << false;
        QTest::newRow("long but few") << n << 1000 << false << false;
        QTest::newRow("many and long") << n + 1 << 1000 << false << true;
        QTest::newRow("many without durations") << n + 1 << 0 << false << true;
        QTest::newRow("the end") << 1 << 10 << true << true;
    }
    void enoughWantsPacketsAndASecond() {
        QFETCH(int, packets);
        QFETCH(int, ms);
        QFETCH(bool, end);
        QFETCH(bool, enough);
        PacketQueue q;
        q.Begin(1, kMillis);
        for (int i = 0; i < packets; ++i) QVERIFY(Put(q, Packet(100, ms)));
        if (end)
            QVERIFY(q.PutEnd(1));
        QCOMPARE(q.Enough(), enough);
        q.Halt();
        QVERIFY(q.Enough());
    }

    // Packets come out in order, the end after all of them; a newer serial frees the older
    // entries at once, end included, and refuses what is still put for them.
    void orderEndAndSerials() {
        std::atomic<int> freed{0};
        PacketQueue q;
        q.Begin(1, kMillis);
        for (int i = 1; i <= 3; ++i) QVERIFY(Put(q, Packet(10, 1, i, &freed)));
        QVERIFY(q.PutEnd(1));
        QCOMPARE(q.Count(), 4);
        for (int i = 1; i <= 3; ++i) {
            PacketQueue::Entry e = q.Take(0);
            QCOMPARE(e.status, PacketQueue::Status::Packet);
            QCOMPARE(e.packet->pts, qint64(i));
            QCOMPARE(e.serial, 1);
        }
        QCOMPARE(q.Take(0).status, PacketQueue::Status::End);
        QCOMPARE(q.Take(0).status, PacketQueue::Status::Timeout);
        QCOMPARE(int(freed), 3);

        for (int i = 4; i <= 5; ++i) QVERIFY(Put(q, Packet(10, 1, i, &freed)));
        QVERIFY(q.PutEnd(1));
        q.Advance(2);
        QCOMPARE(int(freed), 5);
        QCOMPARE(q.Count(), 0);
        QCOMPARE(q.Bytes(), 0);
        QCOMPARE(q.Seconds(), 0.0);
        QVERIFY2(!q.Enough(), "the old position's end is gone with it");

        ff::PacketPtr late = Packet(10, 1, 6);
        QVERIFY(!q.Put(late, 1, 0));
        QVERIFY2(late, "a refused packet stays with the caller");
        QVERIFY(!q.PutEnd(1));
        QVERIFY(Put(q, Packet(10, 1, 7), 2));
        // A packet of a newer serial advances the queue itself.
        QVERIFY(Put(q, Packet(10, 1, 8), 3));
        QCOMPARE(q.Serial(), 3);
        PacketQueue::Entry e = q.Take(0);
        QCOMPARE(e.packet->pts, qint64(8));
        QCOMPARE(e.serial, 3);
        q.Advance(2);
        QCOMPARE(q.Serial(), 3);
    }

    // A seek must not wait for the demuxer's blocked packet of the old position: the newer
    // serial frees the queue and hands the packet back.
    void newerSerialReleasesABlockedPut() {
        PacketQueue q(1000 + 2 * PacketQueue::kOverhead, 100.0);
        q.Begin(1, kMillis);
        QVERIFY(Put(q, Packet(1000)));
        std::atomic<int> result{-1};
        Worker producer([&] {
            ff::PacketPtr p = Packet(1000);
            const bool put = q.Put(p, 1);
            result = put ? 1 : p ? 0 : 2;
        });
        auto release = qScopeGuard([&] { q.Halt(); });
        QTRY_VERIFY(q.ProducerWaiting());
        q.Advance(1);  // not newer: it still waits
        QVERIFY(q.ProducerWaiting());
        q.Advance(2);
        QVERIFY(producer.wait(5000));
        QCOMPARE(int(result), 0);
        QCOMPARE(q.Count(), 0);
    }

    // Halt ends every wait at once and frees what is queued.
    void haltWakesBothSidesAndFreesThePackets() {
        std::atomic<int> freed{0};
        PacketQueue full(100 + PacketQueue::kOverhead, 100.0);
        full.Begin(1, kMillis);
        QVERIFY(Put(full, Packet(100, 0, 0, &freed)));
        PacketQueue empty;
        empty.Begin(1, kMillis);
        std::atomic<bool> put{true};
        std::atomic<int> took{-1};
        Worker producer([&] {
            ff::PacketPtr p = Packet(100, 0, 0, &freed);
            put = full.Put(p, 1);
        });
        Worker consumer([&] { took = int(empty.Take().status); });
        auto release = qScopeGuard([&] {
            full.Halt();
            empty.Halt();
        });
        QTRY_VERIFY(full.ProducerWaiting());
        QTRY_VERIFY(empty.Starved());
        full.Halt();
        empty.Halt();
        QVERIFY(producer.wait(5000));
        QVERIFY(consumer.wait(5000));
        QVERIFY(!put);
        QCOMPARE(int(took), int(PacketQueue::Status::Halted));
        QCOMPARE(int(freed), 2);
        QCOMPARE(full.Count(), 0);
        QCOMPARE(full.Bytes(), 0);
        ff::PacketPtr after = Packet(1);
        QVERIFY(!full.Put(after, 1));
        QVERIFY(!full.PutEnd(1));
        QCOMPARE(full.Take().status, PacketQueue::Status::Halted);
    }

    // Whatever is queued when the queue goes, Clear or destruction frees it.
    void clearAndDestructionFreeThePackets() {
        std::atomic<int> freed{0};
        {
            PacketQueue q;
            q.Begin(1, kMillis);
            for (int i = 0; i < 3; ++i) QVERIFY(Put(q, Packet(10, 1, i, &freed)));
            q.Clear();
            QCOMPARE(int(freed), 3);
            QCOMPARE(q.Count(), 0);
            QCOMPARE(q.Seconds(), 0.0);
            for (int i = 0; i < 2; ++i) QVERIFY(Put(q, Packet(10, 1, i, &freed)));
            QVERIFY(q.PutEnd(1));
        }
        QCOMPARE(int(freed), 5);
    }

    // The decoder finding its queue empty is what the demuxer must hear of at once.
    void starvedTellsTheDemuxer() {
        PacketQueue q;
        q.Begin(1, kMillis);
        std::atomic<int> told{0};
        std::atomic<bool> starvedWhenTold{false};
        q.SetStarvedHook([&] {
            starvedWhenTold = q.Starved();
            ++told;
        });
        QVERIFY(!q.Starved());
        std::atomic<int> took{-1};
        Worker consumer([&] { took = int(q.Take().status); });
        auto release = qScopeGuard([&] { q.Halt(); });
        QTRY_VERIFY(q.Starved());
        QTRY_COMPARE(int(told), 1);
        QVERIFY(starvedWhenTold);
        QVERIFY(Put(q, Packet(10)));
        QVERIFY(consumer.wait(5000));
        QCOMPARE(int(took), int(PacketQueue::Status::Packet));
        QVERIFY(!q.Starved());
        QCOMPARE(int(told), 1);
        // A queue with something in it does not call.
        QVERIFY(Put(q, Packet(10)));
        QCOMPARE(q.Take(0).status, PacketQueue::Status::Packet);
        QCOMPARE(int(told), 1);
    }

    // Demuxer and decoder on threads of their own, a queue of a few packets between them:
    // every packet arrives once, in order, then the end, and nothing is left unfreed.
    void producerAndConsumerPassEveryPacketInOrder() {
        constexpr int kPackets = 5000;
        std::atomic<int> freed{0};
        PacketQueue q(3 * (100 + PacketQueue::kOverhead), 0.05);
        q.Begin(1, kMillis);
        Worker demuxer([&] {
            for (int i = 0; i < kPackets; ++i) {
                ff::PacketPtr p = Packet(i % 7 == 0 ? 250 : 100, i % 3, i, &freed);
                if (!q.Put(p, 1))
                    return;
            }
            q.PutEnd(1);
        });
        auto release = qScopeGuard([&] { q.Halt(); });
        qint64 next = 0;
        bool overBound = false;
        for (;;) {
            PacketQueue::Entry e = q.Take(5000);
            QCOMPARE(e.status == PacketQueue::Status::Packet || e.status == PacketQueue::Status::End, true);
            if (e.status == PacketQueue::Status::End)
                break;
            QCOMPARE(e.packet->pts, next);
            ++next;
            overBound = overBound || q.Bytes() > 3 * (100 + PacketQueue::kOverhead);
        }
        QVERIFY(demuxer.wait(5000));
        QCOMPARE(next, qint64(kPackets));
        QVERIFY2(!overBound, "the queue held more than its bound");
        QCOMPARE(q.Count(), 0);
        QCOMPARE(int(freed), kPackets);
    }
};

QX_ENGINE_TEST_MAIN(TestPacketQueue)
#include "tst_packetqueue.moc"
