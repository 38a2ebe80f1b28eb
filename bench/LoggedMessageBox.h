#pragma once

#include "support/widgets/Dialogs.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

// No message box may wait for a person during a benchmark; what the window would show goes to the log, and
// every question is answered No.
class TLoggedMessageBox final : public IMessageBox
{
public:
    void show(QWidget*, const QString&, const QString& text) override
    {
        std::fprintf(stderr, "message box: %s\n", qPrintable(text));
    }
    bool ask(QWidget* parent, const QString& caption, const QString& text) override
    {
        show(parent, caption, text);
        return false;
    }
};

// The main of a benchmark of the real window: offscreen, message boxes to the log, the benchmarks registered by
// registerAll once the application exists.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& registerAll = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TLoggedMessageBox messages;
    SetMessageBox(&messages);
    if (registerAll)
        registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetMessageBox(nullptr);
    return 0;
}
