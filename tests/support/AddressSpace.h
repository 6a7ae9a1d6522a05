#pragma once
// The address space the process uses now: what a test adds its margin to when it limits
// the address space to make memory run out.

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

inline rlim_t addressSpaceInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const auto pages = statm.readAll().split(' ').value(0).toULongLong();
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(getpagesize());
}
