#pragma once

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What the fuzz targets share: how one input is cut into several files, and how a broken invariant is
// reported so that libFuzzer keeps the input.
namespace FuzzInput {

// Splits the input at each separator byte. 0x01 is not valid in an XML 1.0 document and no byte-order
// mark contains it, so seeds written as plain text never need it inside one of their parts.
inline QList<QByteArray> SplitParts(const uint8_t* data, size_t size, char separator = '\x01')
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split(separator);
}

// An abort is what libFuzzer records as a crash, with the input that caused it.
[[noreturn]] inline void Fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void Check(bool condition, const char* what)
{
    if (!condition)
        Fail(what);
}

} // namespace FuzzInput
