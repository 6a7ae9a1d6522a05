#pragma once
// What the tests of lists opened from outside share (tst_openfromoutside.cpp, and
// tst_openfromoutside_posix.cpp for the settings files only Linux has): the test's folder,
// rows and list files, the recent lists as the menu shows them.

#include "MainFormFixture.h"
#include "RecentStore.h"
#include "core/rows/ItemRow.h"
#include "gui/pt_main.h"

#include <QAction>
#include <QDir>
#include <QMenu>

inline OwnTestFolder g_folder;

inline ItemRow row(bool checked, const char* qty, const char* item, const char* price, const char* store = "Market",
                   const char* aisle = "1", const char* notes = "")
{
    return ItemRow(checked, true, {qty, item, price, "", store, aisle, notes});
}

inline QByteArray listFile(const std::vector<ItemRow>& rows) { return MainFormFixture::listFileBytes(rows); }

inline const std::vector<ItemRow> kWeek = {row(true, "2", "Tea", "1.50"), row(false, "1", "Rice", "2.00")};
inline const std::vector<ItemRow> kDefault = {row(true, "1", "Default item", "1.00")};

inline QString abs(const QString& name) { return QDir(g_folder.path()).absoluteFilePath(name); }

inline QStringList recentEntries(TMainForm& w)
{
    w.UpdateRecentMenu();
    QStringList out;
    for (QAction* a : w.OpenRecent1->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// No recent lists kept, whatever a case left in their place.
inline void forgetSettings() { removeRecentStore(); }
