#pragma once
// A name file that is there but is not read is skipped with a message naming it, and is
// never written either, so none of its names is lost. The kinds of file every system has are
// tried in tst_namelist.cpp, the kinds only Linux has in tst_namelist_posix.cpp.

#include "core/listformat/NameList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

inline QStringList names(const NameList& list)
{
    QStringList out;
    for (const std::string& n : list.names())
        out << QString::fromStdString(n);
    return out;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A case's folder, the working directory while it lives: ./Stores.txt, as the case makes it,
// and victim.txt, a file of the user's.
class UnreadNameFile {
public:
    UnreadNameFile() : oldHome_(QDir::currentPath())
    {
        QDir::setCurrent(dir_.path());
        writeBytes(QStringLiteral("victim.txt"), kVictim);
    }
    ~UnreadNameFile() { QDir::setCurrent(oldHome_); }
    UnreadNameFile(const UnreadNameFile&) = delete;
    UnreadNameFile& operator=(const UnreadNameFile&) = delete;

    static QString path() { return QStringLiteral("./Stores.txt"); }
    // Notes what the case made, before the program meets it.
    void made()
    {
        plainFile_ = QFileInfo(path()).isFile();
        before_ = plainFile_ ? fileBytes(path()) : QByteArray();
    }
    // What loading and saving gave: `message` comes after "Stores.txt: ", before "not read"
    // or "not written"; the list keeps its one name "kept".
    void verify(const QString& message, const QString& loaded, const QString& saved, const NameList& list) const
    {
        QCOMPARE(loaded, QStringLiteral("Stores.txt: ") + message + QStringLiteral("not read"));
        QCOMPARE(saved, QStringLiteral("Stores.txt: ") + message + QStringLiteral("not written"));
        QCOMPARE(names(list), QStringList{"kept"});
        QCOMPARE(plainFile_ ? fileBytes(dir_.filePath(QStringLiteral("Stores.txt"))) : QByteArray(), before_);
        QCOMPARE(fileBytes(dir_.filePath(QStringLiteral("victim.txt"))), kVictim);
        // Nothing was left beside it either.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot),
                 (QStringList{"Stores.txt", "victim.txt"}));
    }

private:
    static inline const QByteArray kVictim = QByteArrayLiteral("Only mine\r\n");
    QTemporaryDir dir_;
    QString oldHome_;
    bool plainFile_ = false;
    QByteArray before_;
};
