#pragma once

// The main of a benchmark that draws pages without a window: offscreen, with a temporary folder for the files
// it writes, which the benchmarks reach through BenchFolder().

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

inline QTemporaryDir*& BenchFolderSlot()
{
    static QTemporaryDir* folder = nullptr;
    return folder;
}

inline QTemporaryDir& BenchFolder()
{
    return *BenchFolderSlot();
}

inline int RunPageBenchmarks(int argc, char** argv)
{
    // Drawing measures texts and fonts, which needs a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    BenchFolderSlot() = &folder;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchFolderSlot() = nullptr;
    return 0;
}
