#include "platform/FileWriter.h"

#include "platform/FileAccess.h"
#include "platform/FileAccessParts.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace platform {
namespace {

// The new content is written to ".<name>.slm-" and ten random characters of kDigits
// beside the file: hidden, and with a marker no other program's file is likely to carry.
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kMarker[] = "slm-";
constexpr qsizetype kMarkerLength = sizeof(kMarker) - 1;
constexpr qsizetype kRandomLength = 10;
// Earlier versions ended the name with a random number in base 36 instead. Such a name
// cannot be told from a user's own hidden file (".Pantrio.xml.20240501", a dated copy), so
// what they left is never taken for ours.

bool allDigits(QByteArrayView text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    return !text.isEmpty();
}

} // namespace

QByteArray parts::temporarySuffix()
{
    QByteArray suffix(kMarker);
    for (qsizetype i = 0; i < kRandomLength; ++i)
        suffix += kDigits[QRandomGenerator::global()->bounded(36)];
    return suffix;
}

bool FileWriter::isTemporaryName(QByteArrayView entry, QByteArrayView name)
{
    if (name.isEmpty() || entry.size() <= name.size() + 2 || entry[0] != '.' ||
        entry.sliced(1, name.size()) != name || entry[name.size() + 1] != '.')
        return false;
    const QByteArrayView suffix = entry.sliced(name.size() + 2);
    return suffix.size() == kMarkerLength + kRandomLength && suffix.startsWith(QByteArrayView(kMarker)) &&
           allDigits(suffix.sliced(kMarkerLength));
}

FileWriter::FileWriter(const QString& path, InPlace inPlace) : path_(path), inPlaceRule_(inPlace) {}

bool FileWriter::fail(int error)
{
    setErrorString(systemErrorText(error));
    return false;
}

qint64 FileWriter::readData(char*, qint64)
{
    return -1;
}

qint64 FileWriter::writeData(const char* data, qint64 size)
{
    if (inPlace_) {
        // Held until commit, so that the file is touched only once it is known to fit.
        pending_.append(data, size);
        return size;
    }
    // Kept for commit(): a writer that goes on after a failed write (the PDF engine does)
    // must not make a truncated file the file.
    if (writeError_ != 0)
        return -1;
    // Small writes (the PDF engine makes thousands of a few bytes) go out together.
    if (gathered_.size() + size > kGathered) {
        writeError_ = writeOut(gathered_.constData(), gathered_.size());
        gathered_.clear();
        if (writeError_ == 0 && size >= kGathered)
            writeError_ = writeOut(data, size);
        else if (writeError_ == 0)
            gathered_.append(data, size);
    } else {
        gathered_.append(data, size);
    }
    if (writeError_ != 0) {
        setErrorString(systemErrorText(writeError_));
        return -1;
    }
    return size;
}

QString plantedLinkText(const QString& link)
{
    return QCoreApplication::translate("platform::FileWriter",
                                       "%1 is a link that another user placed in a folder everyone can write to. "
                                       "Such links are never followed, so that no one can turn this program's "
                                       "reading or writing onto a file of their choosing.")
        .arg(link);
}

} // namespace platform
