#pragma once

#include <QByteArray>

// The look over a PDF's form field tree that comes before poppler reads the fields. Internal to the forms library.
namespace FieldTree {

// Whether poppler may be asked for the fields' names. Poppler builds a field's full name by following /Parent
// without end, so a file whose parents form a ring would hang the reader; and it repairs a damaged file its
// own way, which this look cannot follow. So the file must read with qpdf without any repair, and every parent
// chain, from the fields' tree and from the pages' boxes, must end within a bound.
bool Sound(const QByteArray& data);

} // namespace FieldTree
