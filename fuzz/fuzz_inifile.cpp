// The settings file reader and writer over hostile bytes: whatever a file holds, what was read must survive
// a write and a second read unchanged (sections, their order and letter case, keys, values, lines without
// a key), and the written file must be exactly what the writer meant to write.
#include "FuzzInput.h"
#include "support/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> Folder;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FuzzInput::Fail("cannot read the written file back");
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Folder = std::make_unique<QTemporaryDir>();
    if (!Folder->isValid())
        FuzzInput::Fail("no temporary folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = Folder->path() + QStringLiteral("/brackora.ini");
    {
        QFile file(path);
        const auto length = static_cast<qint64>(size);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), length) != length)
            FuzzInput::Fail("cannot write the input file");
    }

    TIniFile first(path);
    const QString read = first.text();
    FuzzInput::Check(first.updateFile(), "a file that was read can be written back");
    FuzzInput::Check(readAll(path) == first.toBytes(), "the file holds exactly what was written");

    const TIniFile second(path);
    if (second.text() != read)
        FuzzInput::Fail("read, write and read again changed the sections, keys or values");
    return 0;
}
