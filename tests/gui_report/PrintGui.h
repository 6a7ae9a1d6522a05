#pragma once
// Printing the report through the scripted print dialog, for the print tests
// (tst_gui_print.cpp, and tst_gui_print_posix.cpp for what only Linux can make).

#include "MainFormFixture.h"
#include "ReportGui.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <string>
#include <vector>

Q_DECLARE_METATYPE(PrintChoices)

// Items numbered from Item000, every one checked, at one store.
inline std::vector<ItemRow> NumberedRows(int count)
{
    std::vector<ItemRow> rows;
    for (int i = 0; i < count; ++i) {
        const std::string name = "Item" + QString::number(i).rightJustified(3, QLatin1Char('0')).toStdString();
        rows.push_back(Row(true, "1", name.c_str(), "1.00", "1.00", "Deli", "1"));
    }
    return rows;
}

inline PrintChoices ToPdf(const QString& name, PrintChoices choices = {})
{
    choices.pdf = QFileInfo(name).absoluteFilePath();
    return choices;
}

// Prints with these choices made in the print dialog.
inline void PrintWith(MainFormFixture& f, const PrintChoices& choices)
{
    f.dialogs.printerAnswers = {true};
    f.dialogs.printChoices = {choices};
    f.dialogs.onPrinterSetup = nullptr;
    QTest::keyClick(f.form.get(), Qt::Key_P, Qt::ControlModifier);
}

// Everything in `folder` (dangling links and hidden files too), by name.
inline QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
