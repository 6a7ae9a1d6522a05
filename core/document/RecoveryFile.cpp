/*
 * Keeps the unsaved rows of a shopping list in a side file and reads them back on a later start. A
 * file name derived from the list's path leads to the same side file each time, so the writer and
 * the reader need no shared index. Writing puts a short text header before the rows; reading
 * checks that header step by step and hands over rows only when every check has passed. The result
 * then goes to standing(), which weighs its status, the path in its header and its time stamp
 * against the list just opened. Failures travel as values: an empty string means written, a status
 * says how far reading came.
 */
#include "core/document/RecoveryFile.h"

#include "core/listformat/TextEncoding.h"
#include "platform/FileWriter.h"
#include "platform/StateFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <string_view>

namespace recovery {
namespace {

constexpr std::string_view kMagic = "ShoppingListRecovery ";
// A list file may have up to 1 GiB; the header lines are a few hundred bytes.
constexpr std::int64_t kMaxHeaderBytes = 64 * 1024;
constexpr std::int64_t kMaxFileBytes = (std::int64_t{1} << 30) + kMaxHeaderBytes;
// The list's own name in the recovery file's name, cut to leave room for the rest.
constexpr qsizetype kMaxNameBytes = 100;

// Percent-encoding leaves only ASCII and turns a line break in a path into %0A, so the path stays
// on one header line and survives toLatin1() in read(). Slashes are exempt and stay readable.
QByteArray encodedPath(const QString& path) { return QFile::encodeName(path).toPercentEncoding("/"); }

// `name` cut to at most kMaxNameBytes bytes of UTF-8, never inside a character.
QString shortened(const QString& name)
{
    QByteArray bytes = QFile::encodeName(name);
    if (bytes.size() <= kMaxNameBytes)
        return name;
    // bytes[end] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut
    // would split a character, so it moves back: with a two-byte character at bytes 99 and 100,
    // end goes from 100 to 99 and the whole character is left out.
    qsizetype end = kMaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    return QFile::decodeName(bytes.left(end));
}

QString notRegular() { return QCoreApplication::translate("TMainForm", "not a regular file"); }

// A part that is not a number counts as 0, so "1.x.2" gives 1, 0, 2, and an empty version gives a
// single 0.
QList<int> versionParts(const QString& version)
{
    QList<int> parts;
    for (const QString& part : version.split(QLatin1Char('.')))
        parts << part.toInt();
    return parts;
}

} // namespace

QString folder() { return platform::stateHome() + QStringLiteral("/shopping-list"); }

QString fileFor(const QString& listPath, const QString& newListKey)
{
    if (listPath.isEmpty())
        return folder() + QStringLiteral("/new-list.") + newListKey + QStringLiteral(".recovery");
    // Two lists never share a file: the hash of the whole path tells them apart, the name
    // tells the user whose file it is.
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(listPath), QCryptographicHash::Sha256).toHex().left(32);
    // At most 100 bytes of name, a dot, 32 hex digits and the 9 bytes of ".recovery" make 142
    // bytes.
    return folder() + QLatin1Char('/') + shortened(QFileInfo(listPath).fileName()) + QLatin1Char('.') +
           QString::fromLatin1(hash) + QStringLiteral(".recovery");
}

QString write(const QString& file, const Header& header, const std::vector<ItemRow>& rows,
              const listfile::WriteProgress& progress)
{
    if (QString problem = platform::makePrivateFolder(QFileInfo(file).path()); !problem.isEmpty())
        return problem;
    platform::FileWriter out(file, platform::FileWriter::InPlace::Never);
    out.makePrivate();
    if (!out.begin()) {
        switch (out.refusal()) {
        case platform::FileWriter::Refusal::Link:
            return platform::plantedLinkText(out.refusedLink());
        case platform::FileWriter::Refusal::NotRegular:
            return notRegular();
        case platform::FileWriter::Refusal::None:
            break;
        }
        return out.errorString();
    }
    QByteArray head = QByteArray(kMagic.data(), static_cast<qsizetype>(kMagic.size())) +
                      QByteArray::number(header.formatVersion) + '\n';
    head += "program: " + header.programVersion.toUtf8() + '\n';
    // The line is written even for a new list, with an empty value: read() takes a header without
    // it for damaged.
    head += "list: " + (header.listPath.isEmpty() ? QByteArray() : encodedPath(header.listPath)) + '\n';
    // The second line break makes the empty line by which read() finds the end of the header.
    head += "changed: " + header.changedAt.toUTC().toString(Qt::ISODateWithMs).toLatin1() + "\n\n";
    if (out.write(head) != head.size() || !listfile::writeList(out, rows, false, progress)) {
        // Fetched before cancel(), so that the text returned is the one the failed write left.
        const QString reason = out.errorString();
        out.cancel();
        return reason;
    }
    if (!out.commit())
        return out.errorString();
    return {};
}

Read read(const QString& file, const QString& ourVersion, MoneySeparators seps, const std::function<void()>& pump)
{
    Read r;
    std::string bytes;
    const platform::FileRead got = platform::readRegularFile(file, kMaxFileBytes, bytes, pump);
    switch (got.status) {
    case platform::FileRead::Ok:
        break;
    case platform::FileRead::Missing:
        r.status = Read::Status::Missing;
        return r;
    case platform::FileRead::RefusedLink:
        r.status = Read::Status::Unreadable;
        r.reason = platform::plantedLinkText(got.reason);
        return r;
    case platform::FileRead::NotRegular:
        r.status = Read::Status::Unreadable;
        r.reason = notRegular();
        return r;
    case platform::FileRead::TooLarge:
        r.status = Read::Status::Unreadable;
        r.reason = platform::systemErrorText(platform::SystemError::FileTooLarge);
        return r;
    case platform::FileRead::Failed:
        r.status = Read::Status::Unreadable;
        r.reason = got.reason;
        return r;
    }
    r.stamp = got.stamp;
    // From here on Damaged is the default, and each early return below reports it unless it sets
    // another status first.
    r.status = Read::Status::Damaged;
    const std::string_view all(bytes);
    // The empty line must lie within the first 64 KiB; without that bound, a file lacking it would
    // be searched to its end.
    const std::size_t end = all.substr(0, kMaxHeaderBytes).find("\n\n");
    if (!all.starts_with(kMagic) || end == std::string_view::npos)
        return r;
    const QStringList lines = QString::fromUtf8(all.data(), static_cast<qsizetype>(end)).split(QLatin1Char('\n'));
    bool ok = false;
    // The magic text is plain ASCII, so its length in bytes is also its length in the decoded
    // line: "ShoppingListRecovery 1" leaves "1".
    r.header.formatVersion = lines.first().mid(static_cast<qsizetype>(kMagic.size())).toInt(&ok);
    if (!ok)
        return r;
    bool hasList = false;
    for (const QString& line : lines.mid(1)) {
        // Only the first ": " splits the line, so a value may contain another. Lines with an
        // unknown key are passed over.
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        const QString key = line.left(colon);
        const QString value = colon < 0 ? QString() : line.mid(colon + 2);
        if (key == QLatin1String("program")) {
            r.header.programVersion = value;
        } else if (key == QLatin1String("list")) {
            hasList = true;
            r.header.listPath = QFile::decodeName(QByteArray::fromPercentEncoding(value.toLatin1()));
        } else if (key == QLatin1String("changed")) {
            r.header.changedAt = QDateTime::fromString(value, Qt::ISODateWithMs);
        }
    }
    // What a later layout holds may not mean what this one reads into it.
    if (r.header.formatVersion > kFormatVersion || laterVersion(r.header.programVersion, ourVersion)) {
        // Decided before the check for missing fields, so a later layout that dropped one of them
        // is reported as newer, not as damaged.
        r.status = Read::Status::Newer;
        return r;
    }
    if (r.header.formatVersion < 1 || !hasList || !r.header.changedAt.isValid())
        return r;
    // One copy at a time: the header goes, the rest becomes the decoded text.
    bytes.erase(0, end + 2);
    // The header's two closing line breaks went with the erase, which also shifted the bytes that
    // `all` looks at; that view must not be used from here on.
    const std::string text = decodeFileText(std::move(bytes));
    listfile::ReadResult list = listfile::readList(text, seps, pump);
    // Written whole or not at all: a file cut short has been damaged since.
    if (!list.valid || list.damaged)
        return r;
    for (ItemRow& row : list.rows) {
        const RowAmount amount = ComputeRowAmount(row.cell(Cell::Qty), row.cell(Cell::Price), seps);
        row.setCell(Cell::Price, amount.price);
        row.setCell(Cell::Amount, amount.amount);
    }
    // Rows are handed over only here, so any status other than Ok comes with an empty list.
    r.rows = std::move(list.rows);
    r.status = Read::Status::Ok;
    return r;
}

Standing standing(const Read& read, const QString& listPath)
{
    switch (read.status) {
    case Read::Status::Missing:
        return Standing::None;
    case Read::Status::Unreadable:
        return Standing::Unreadable;
    case Read::Status::Damaged:
        return Standing::Damaged;
    case Read::Status::Newer:
        return Standing::Newer;
    case Read::Status::Ok:
        break;
    }
    // The paths are compared as text, so another spelling of the same path counts as another list.
    if (read.header.listPath != listPath)
        return Standing::OtherList;
    // A new list has no file whose time could be compared, so its changes are offered straight
    // away.
    if (listPath.isEmpty())
        return Standing::Offer;
    // Saved since the changes were kept: the file holds them, or what replaced them.
    const platform::FileStamp list = platform::stampOf(listPath);
    // Only a strictly later list file makes the changes stale. With equal times, or when the list
    // file is gone, they are still offered.
    if (list.exists && list.modifiedNs > read.stamp.modifiedNs)
        return Standing::Stale;
    return Standing::Offer;
}

bool remove(const QString& file) { return platform::removeOwnFile(file); }

bool laterVersion(const QString& a, const QString& b)
{
    const QList<int> x = versionParts(a);
    const QList<int> y = versionParts(b);
    // The first differing part decides, as numbers: 1.10.0 against 1.9.2 stops at 10 > 9. Missing
    // parts count as 0, so 1.2 and 1.2.0 are equal and neither is later.
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const int p = i < x.size() ? x[i] : 0;
        const int q = i < y.size() ? y[i] : 0;
        if (p != q)
            return p > q;
    }
    return false;
}

} // namespace recovery
