#pragma once
// What the tests of files on disk share (tst_filesondisk.cpp, and tst_filesondisk_posix.cpp
// for what only Linux can make): the test's folder, rows and list files, and an edit.

#include "MainFormFixture.h"
#include "core/listformat/ListFile.h"
#include "core/rows/ItemModel.h"
#include "gui/pt_main.h"

#include <QDir>
#include <QFile>

inline OwnTestFolder g_folder;

inline ItemRow row(const char* item, const char* store = "Corner")
{
    return ItemRow(true, true, {"1", item, "1.00", "", store, "1", ""});
}

inline QByteArray listFile(const std::vector<ItemRow>& rows)
{
    return QByteArray::fromStdString(listfile::listFileText(rows));
}

inline const std::vector<ItemRow> kMine = {row("Milk"), row("Bread")};
inline const std::vector<ItemRow> kTheirs = {row("Someone else's list")};

inline QString abs(const QString& name)
{
    return QDir(g_folder.path()).absoluteFilePath(name);
}

// Makes an edit that Save must write.
inline void edit(TMainForm& w, const char* notes = "my edit")
{
    w.Items->setCell(0, Cell::Notes, notes);
    w.Modified = true;
}

// A file of `size` bytes that takes no room on disk.
inline bool makeSparse(const QString& name, qint64 size)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}
