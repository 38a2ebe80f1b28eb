#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Small PDFs with text form fields for the tests, written with qpdf.
namespace FormPdf {

struct TFieldRecipe
{
    QString name;    // the field's own name (/T), written as it is, periods included
    QString altName; // /TU, none when empty
    // Each box is one widget, on page 0 unless pages says otherwise; in points, origin top-left.
    QList<QRectF> boxes;
    QList<int> pages;
    int maxLength = -1;
    bool readOnly = false;
    QByteArray extra; // raw dictionary entries for the field, such as an action ("/AA << ... >>")
};

struct TPdfRecipe
{
    QList<QSizeF> pages; // none: one A4 page
    QList<TFieldRecipe> fields;
    bool xfa = false;              // an XML form packet; with no fields that is all the form there is
    bool encrypted = false;        // AES-256, opened by the empty user password
    QByteArray userPassword;       // with encrypted: the password needed to open it
    bool parentRing = false;       // the first field's parents lead round in a ring
    bool noFormDictionary = false; // the boxes stand on the pages alone, without the catalogue's /AcroForm
};

// A field with one box on page 0 unless boxes are given.
TFieldRecipe Field(const QString& name, const QString& altName = {}, const QList<QRectF>& boxes = {});

QByteArray Make(const TPdfRecipe& recipe);

} // namespace FormPdf
