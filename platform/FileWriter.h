#pragma once
// Replacing a file on disk safely. The new content is written beside the file and renamed
// over it only when complete, so a failed save never damages the old file; the new file
// gets the old one's group, mode and (where the system permits) owner before it replaces
// it. Nothing is written through a link that the kernel's protected-links rule would refuse
// to follow, and nothing replaces a pipe, a device or a folder. What a save that was killed
// left beside the file is removed by the next save of the same file. On Windows the new file
// replaces the old one through ReplaceFileW, which keeps the old one's security, attributes
// and creation time, and the links are symbolic links and junctions. QtCore only.

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <cstdint>

namespace platform {

class FileWriter final : public QIODevice {
    Q_OBJECT
public:
    enum class Refusal { None, Link, NotRegular };
    // Whether the file itself may be written when a new file cannot take its place as it
    // should (see touched()). Never: in a folder that takes no new files begin() fails with
    // the system's reason, a replacement that cannot keep the old file's group gets the
    // user's, and the old file stays as it was until the new one is complete.
    enum class InPlace { Allowed, Never };

    explicit FileWriter(const QString& path, InPlace inPlace = InPlace::Allowed);
    ~FileWriter() override; // a write that was not committed is cancelled
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Prepares writing `path`: through its links, to the regular file they lead to (or a new
    // one). False when it may not or cannot be written: refusal() tells a rule's refusal
    // (refusedLink() then names the link), otherwise errorString() gives the system's reason.
    // First removes the temporary files that earlier saves of that file left behind when
    // they were killed: files of this program's naming for that file, in its folder, that
    // are regular files of this user, were last written over a minute ago and are not being
    // written (a save holds a lock on its temporary file).
    bool begin();
    // Before begin(): the file is the user's alone, mode 0600 whatever the umask and the
    // old file's mode (files that hold what no one else may read); on Windows a protected
    // access list that lets the user alone in, whatever the old file's.
    void makePrivate() { private_ = true; }
    // Makes what was written the file. False, with the system's reason, when that fails or
    // an earlier write failed; the old file is then as it was (unless written in place).
    bool commit();
    // Drops what was written; the old file stays as it was (unless written in place).
    void cancel();

    // Whether `entry`, a name in a folder, is one that a save of the file `name` of that
    // folder gives its temporary file: ".<name>.slm-" and ten of 0-9 a-z.
    static bool isTemporaryName(QByteArrayView entry, QByteArrayView name);

    Refusal refusal() const { return refusal_; }
    QString refusedLink() const { return refusedLink_; }
    // True when the file itself was being written when the write failed, so that it may be
    // incomplete. A file written in place (its folder takes no new files, or a new file
    // could not keep its group) is touched only once its new content is complete and is
    // known to fit under the file size limit and on the disk.
    bool touched() const { return touched_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    // Every write is passed on whole: a write the system takes only in part is followed
    // up with the rest, so that a failure gives the system's own reason. Small writes are
    // gathered first, so a failure may show only at a later write or at commit().
    qint64 writeData(const char* data, qint64 size) override;

private:
    static constexpr qsizetype kGathered = 64 * 1024;

    bool fail(int error);
    void closeDescriptor();
    void releaseLock();
    int writeOut(const char* data, qint64 size); // 0, or the system's error that stopped it
    int writeInPlace();                           // the same

    QString path_;
    InPlace inPlaceRule_;
    QByteArray target_; // the regular file that is replaced
    QByteArray temp_;   // the new file beside it, until commit
    // The descriptor (on Windows the handle) written to, -1 when none.
    std::intptr_t file_ = -1;
    // POSIX: a descriptor that holds the lock on the new file (see begin()) until it is renamed
    // or removed. On Windows the open file itself keeps others from taking it away.
    std::intptr_t lock_ = -1;
    Refusal refusal_ = Refusal::None;
    QString refusedLink_;
    bool inPlace_ = false;
    bool private_ = false;
    bool touched_ = false;
    int writeError_ = 0;  // of the first write that failed (errno, or a Win32 error code)
    QByteArray gathered_; // small writes not yet passed on
    QByteArray pending_;  // what a write in place will hold
};

// Why a refused link (FileWriter::refusedLink(), FileRead::RefusedLink) was not followed,
// naming it, for the messages of whatever was to be read or written through it.
QString plantedLinkText(const QString& link);

} // namespace platform
