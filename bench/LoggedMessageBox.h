#pragma once

#include "support/widgets/Dialogs.h"

#include <cstdio>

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
