// Opening and saving a list of 100,000 items (about 23 MB) as the user does it, through
// the main window: opening is read + decode + parse + rows into the model + amounts +
// column fitting; saving is the list file (atomic) plus the two name files. Beside them:
// pugixml parsing the same bytes, and one buffered write of the same bytes.
#include "ListGenerator.h"
#include "QtBenchMain.h"
#include "SilentDialogs.h"

#include "app/pt_main.h"
#include "items/ItemModel.h"
#include "listfile/ListFile.h"
#include "listfile/TextEncoding.h"
#include "platform/Locale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 100000;

struct Setup {
    QTemporaryDir dir;
    SilentDialogs dialogs;
    std::unique_ptr<TMainForm> form;
    QString listPath;
    QByteArray bytes;

    Setup()
    {
        QDir::setCurrent(dir.path());
        platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates));
        FirstActivation = false; // the window is never shown; nothing opens by itself
        form = std::make_unique<TMainForm>(dialogs);
        bytes = QByteArray::fromStdString(listfile::listFileText(bench::generateRows(kRows)));
        listPath = dir.filePath(QStringLiteral("big.xml"));
        QFile f(listPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(listPath));
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void BM_PugixmlParse(benchmark::State& state)
{
    const QByteArray& bytes = setup().bytes;
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

// The core alone: decode, parse, rows and amounts, no window.
void BM_ReadRowsCore(benchmark::State& state)
{
    const QByteArray& bytes = setup().bytes;
    const MoneySeparators seps{",", "."};
    for (auto _ : state) {
        const std::string text = decodeFileText(bytes.toStdString());
        listfile::ReadResult r = listfile::readList(text, seps);
        for (ItemRow& row : r.rows) {
            const RowAmount a = ComputeRowAmount(row.cell(CellQty), row.cell(CellPrice), seps);
            ItemRow::Cells cells = row.cells();
            cells[CellPrice] = a.price;
            cells[CellAmount] = a.amount;
            row.setCells(cells);
        }
        benchmark::DoNotOptimize(r.rows.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadRowsCore)->Unit(benchmark::kMillisecond);

// Open as the user does it: from the file into the window's model and view.
void BM_OpenList(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        if (!s.form->ReadListFile(s.listPath))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(s.form->Items->size());
    }
    state.SetBytesProcessed(state.iterations() * s.bytes.size());
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond);

void BM_BufferedWriteBaseline(benchmark::State& state)
{
    Setup& s = setup();
    const QString path = s.dir.filePath(QStringLiteral("plain.xml"));
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(s.bytes) != s.bytes.size())
            state.SkipWithError("write failed");
        f.close();
    }
    state.SetBytesProcessed(state.iterations() * s.bytes.size());
}
BENCHMARK(BM_BufferedWriteBaseline)->Unit(benchmark::kMillisecond);

// The writer alone into a plain file: no atomic replace (whose commit waits for the disk),
// no status line, no name files.
void BM_WriteListPlainFile(benchmark::State& state)
{
    Setup& s = setup();
    const std::vector<ItemRow> rows = bench::generateRows(kRows);
    const QString path = s.dir.filePath(QStringLiteral("plainlist.xml"));
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !listfile::writeList(f, rows, false))
            state.SkipWithError("write failed");
        f.close();
    }
    state.SetBytesProcessed(state.iterations() * s.bytes.size());
}
BENCHMARK(BM_WriteListPlainFile)->Unit(benchmark::kMillisecond);

// Save as the user does it: the window's rows to the list file and the two name files.
void BM_SaveList(benchmark::State& state)
{
    Setup& s = setup();
    if (s.form->Items->size() != kRows)
        s.form->Items->setRows(bench::generateRows(kRows));
    const QString path = s.dir.filePath(QStringLiteral("saved.xml"));
    for (auto _ : state) {
        if (!s.form->WriteListFile(path, false))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * s.bytes.size());
}
BENCHMARK(BM_SaveList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, [] { setup().form.reset(); }); }
