/*
 * Lets tests run as root feel file permission bits: the constructor drops the capabilities that
 * override them, the destructor restores the saved set, and bite() probes whether a write into a
 * read-only folder is actually refused.
 */
#include "PermissionBits.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/syscall.h>
#include <unistd.h>

TPermissionBitsBite::TPermissionBitsBite()
{
    if (::geteuid() != 0)
        return;
    if (::syscall(SYS_capget, &m_header, m_saved) != 0)
        return;
    __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
    // Only the first capability word changes, since both capabilities are numbered below 32.
    lowered[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
    m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
}

TPermissionBitsBite::~TPermissionBitsBite()
{
    if (m_lowered)
        ::syscall(SYS_capset, &m_header, m_saved);
}

bool TPermissionBitsBite::bite()
{
    QTemporaryDir dir;
    const QFileDevice::Permissions previous = QFile::permissions(dir.path());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QFile file(dir.filePath(QStringLiteral("probe")));
    const bool refused = !file.open(QIODevice::WriteOnly);
    QFile::setPermissions(dir.path(), previous);
    return refused;
}
