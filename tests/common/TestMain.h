/*
 * Defines the main function each test binary uses. When Hostile::RunChildIfAsked returns zero or
 * more, that value is the exit code and nothing else runs. Otherwise the environment is isolated
 * before the QApplication exists, resources are loaded, and QTest runs the given class's slots.
 */
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "Hostile.h"
#include "TestEnv.h"
#include "core/Resources.h"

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
