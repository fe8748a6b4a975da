// The course answer as the publisher sends it, read as the program reads it, then built into
// the course screen's tree: every row placed, every description shown, progress marked, the
// order walked and the tree searched.
#include <QDir>
#include <QJsonArray>

#include "FuzzEnv.h"
#include "core/Server.h"
#include "library/RowLook.h"
#include "library/SCourse.h"
#include "library/WContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzEnv::Start(argc, argv);
    RowLook::MakeMeasureFont();
    RowLook::FillIcons();
    QDir().mkpath(FuzzEnv::Root() + "/course/data");
    // The first tree pays for fonts and styles once: not the first input's time.
    const char warm[] =
        R"({"lcn":{"data":{}},"crs":{"info":{"name":"c"},"data":[{"type":"seg","name":"s","stat":1},
        {"_id":"000000000000000000000001","type":"txt","name":"t","desc":"<b>d</b>","stat":1}]}})";
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(warm), sizeof warm - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Server::CourseAnswer answer =
        Server::ReadCourse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    if (!answer.ok || !answer.hasCourse)
        return 0;
    SCourse screen;
    screen.resize(360, 600);
    screen.Build(QDir(FuzzEnv::Root() + "/course"), answer.info, answer.data, answer.user);
    if (!FuzzEnv::Until([&] { return screen.Pending() == 0; }, 5000))
        abort();  // a tree that never completes
    screen.ShowProgress({});
    for (WContent* item : screen.Items()) {
        item->SetActive(true);
        item->SetActive(false);
        screen.After(item);
        screen.Find(item->id);
    }
    screen.Expand({0, 1, 2});
    screen.Expanded();
    screen.search("a");
    screen.search(QString());
    return 0;
}
