#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "Hostile.h"
#include "core/Resources.h"

namespace TestEnv {
// Points HOME and the XDG folders at a fresh temporary folder, so the test never sees
// the user's real store or documents. Must run before the application object exists.
QString Isolate();
// The temporary folder Isolate() made.
QString Root();
// Points the data folder (and so the store) at a new empty folder under Root().
QString FreshDataFolder();
}  // namespace TestEnv

#define QX_TEST_MAIN(TestClass)                                                 \
    int main(int argc, char** argv) {                                           \
        if (const int child = Hostile::RunChildIfAsked(argc, argv); child >= 0) \
            return child;                                                       \
        TestEnv::Isolate();                                                     \
        QApplication app(argc, argv);                                           \
        QApplication::setApplicationName("Quorvex");                            \
        InitResources();                                                        \
        TestClass test;                                                         \
        return QTest::qExec(&test, argc, argv);                                 \
    }
