// The conflict copies beside a list in a folder everyone may write to, as a synced folder
// may be, as Linux can make them: links of the user's own count, links another user planted,
// pipes and links to nothing do not.
#include "core/document/ConflictCopies.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

class TestMergePosix : public QObject {
    Q_OBJECT

private slots:
    void copiesBesideTheListInASharedFolder()
    {
        QVERIFY(QDir().mkdir(QStringLiteral("shared")));
        QVERIFY(::chmod("shared", 01777) == 0);
        const QString list = QStringLiteral("shared/Pantrio.xml");
        QVERIFY(writeBytes(list, "the list"));
        QVERIFY(writeBytes(QStringLiteral("shared/Pantrio.sync-conflict-20270104-101010-ABCDEF7.xml"), "a copy"));
        QVERIFY(writeBytes(QStringLiteral("elsewhere.xml"), "someone's file"));
        const QString target = QDir::current().absoluteFilePath(QStringLiteral("elsewhere.xml"));
        // A link of our own to a regular file counts; one another user planted does not.
        QVERIFY(QFile::link(target, QStringLiteral("shared/Pantrio.sync-conflict-20270103-101010-LINKED1.xml")));
        const QByteArray planted("shared/Pantrio.sync-conflict-20270106-101010-PLANTED.xml");
        QVERIFY(QFile::link(target, QString::fromLatin1(planted)));
        QVERIFY(::lchown(planted.constData(), 65534, 65534) == 0);
        QVERIFY(::mkfifo("shared/Pantrio.sync-conflict-20270108-101010-FIFO123.xml", 0600) == 0);
        QVERIFY(QFile::link(QStringLiteral("nowhere.xml"),
                            QStringLiteral("shared/Pantrio.sync-conflict-20270109-101010-DANGLE1.xml")));

        QStringList found;
        for (const conflictcopies::ConflictCopy& c : conflictcopies::conflictCopiesOf(list)) {
            found << c.path;
            QCOMPARE(c.stamp, platform::stampOf(c.path));
        }
        QCOMPARE(found, (QStringList{"shared/Pantrio.sync-conflict-20270104-101010-ABCDEF7.xml",
                                     "shared/Pantrio.sync-conflict-20270103-101010-LINKED1.xml"}));
    }
};

QTEST_GUILESS_MAIN(TestMergePosix)
#include "tst_merge_posix.moc"
