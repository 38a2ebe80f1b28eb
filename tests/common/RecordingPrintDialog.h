#pragma once

#include "browser/print/TemplatePrinting.h"

#include <QList>
#include <QPrinter>
#include <QStringList>

// A print dialog for tests: records what it was offered and cancels, so nothing is printed.
class TRecordingPrintDialog final : public TemplatePrinting::IPrintDialog
{
public:
    bool exec(QWidget* parent, QPrinter& printer, int pageCount) override
    {
        parents.append(parent);
        pageCounts.append(pageCount);
        documents.append(printer.docName());
        return false;
    }
    QList<QWidget*> parents;
    QList<int> pageCounts;
    QStringList documents; // the printer's document names: the printed file's name
};
