#pragma once

#include <QCoreApplication>
#include <QtTest>

#include "TestEnv.h"
#include "core/Resources.h"

// The main of a test that links only the engine and what lies below it: no widgets, no display.
#define QX_ENGINE_TEST_MAIN(TestClass)                   \
    int main(int argc, char** argv) {                    \
        TestEnv::Isolate();                              \
        QCoreApplication app(argc, argv);                \
        QCoreApplication::setApplicationName("Quorvex"); \
        InitResources();                                 \
        TestClass test;                                  \
        return QTest::qExec(&test, argc, argv);          \
    }
