// Opening and saving a list as the user does it, through the main window: opening is read
// + decode + parse + rows into the model + amounts + column fitting; saving is the list
// file (atomic) plus the two name files. Beside them: pugixml parsing the same bytes, and
// loading and walking the same file, and one buffered write of the same bytes. Opening is
// measured at 100,000 items (about 23 MB) and 1,000,000 (about 230 MB), the rest at
// 100,000.
#include "ListGenerator.h"
#include "QtBenchMain.h"
#include "SilentDialogs.h"
#include "WindowStalls.h"

#include "gui/pt_main.h"
#include "core/rows/Compare.h"
#include "core/rows/ItemModel.h"
#include "core/listformat/ListFile.h"
#include "core/listformat/TextEncoding.h"
#include "platform/Locale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kRows = 100000;

struct Setup {
    QTemporaryDir dir;
    SilentDialogs dialogs;
    std::unique_ptr<TMainForm> form;
    QString listPath;
    QByteArray bytes;

    explicit Setup(int rows = kRows)
    {
        QDir::setCurrent(dir.path());
        platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates));
        FirstActivation = false; // the window is never shown; nothing opens by itself
        form = std::make_unique<TMainForm>(dialogs);
        bytes = QByteArray::fromStdString(listfile::listFileText(bench::generateRows(static_cast<std::size_t>(rows))));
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

std::unique_ptr<Setup>& largeSetup()
{
    static std::unique_ptr<Setup> s;
    return s;
}

// A list of `rows` items on disk (100,000 or 1,000,000), and a window.
Setup& sizedSetup(std::int64_t rows)
{
    if (rows == kRows)
        return setup();
    std::unique_ptr<Setup>& s = largeSetup();
    if (!s) {
        s = std::make_unique<Setup>(static_cast<int>(rows));
        s->bytes.clear(); // the file is what counts
        s->bytes.squeeze();
    }
    return *s;
}

// Baseline of start-up: pugixml loads the file and walks every purchase, reading each
// field's text.
void BM_PugixmlLoadWalk(benchmark::State& state)
{
    Setup& s = sizedSetup(state.range(0));
    const QByteArray path = s.listPath.toLocal8Bit();
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(path.constData()))
            state.SkipWithError("load failed");
        std::size_t bytes = 0;
        for (const pugi::xml_node p : doc.child("ShoppingList").children())
            for (const pugi::xml_node field : p.children())
                bytes += std::strlen(field.child_value());
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PugixmlLoadWalk)->Arg(kRows)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Opening a list as the program does at start-up (the window shown, so that it paints as
// the list comes in), and the idle run that follows; the longest time the window went
// without handling its events.
void BM_OpenListInWindow(benchmark::State& state)
{
    Setup& s = sizedSetup(state.range(0));
    s.form->resize(800, 600);
    s.form->show();
    QCoreApplication::processEvents();
    bench::WindowStalls stalls;
    for (auto _ : state) {
        stalls.watch(state, [&] {
            if (!s.form->ReadListFile(s.listPath))
                state.SkipWithError("open failed");
            s.form->ApplicationEvents1Idle();
            s.form->List->viewport()->repaint();
        });
    }
    s.form->hide();
    stalls.report(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenListInWindow)
    ->Arg(kRows)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);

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
            const RowAmount a = ComputeRowAmount(row.cell(Cell::Qty), row.cell(Cell::Price), seps);
            ItemRow::Cells cells = row.cells();
            cells[cellIndex(Cell::Price)] = a.price;
            cells[cellIndex(Cell::Amount)] = a.amount;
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

// Save in a shown window, as Ctrl+S does it: the list file and the name files; the longest
// time the window went without handling its events.
void BM_SaveInWindow(benchmark::State& state)
{
    Setup& s = sizedSetup(state.range(0));
    if (s.form->Items->size() != state.range(0) && !s.form->ReadListFile(s.listPath))
        state.SkipWithError("open failed");
    s.form->resize(800, 600);
    s.form->show();
    QCoreApplication::processEvents();
    const QString path = s.dir.filePath(QStringLiteral("saved-in-window.xml"));
    bench::WindowStalls stalls;
    for (auto _ : state) {
        stalls.watch(state, [&] {
            if (!s.form->WriteListFile(path, false))
                state.SkipWithError("save failed");
        });
    }
    s.form->hide();
    stalls.report(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The sort of a header click on the rows of a list opened from its file (their texts lie
// where the reader left them), beside the same sort of generated rows in bench_items.
void BM_SortOrderAfterOpening(benchmark::State& state)
{
    Setup& s = sizedSetup(state.range(0));
    if (s.form->Items->size() != state.range(0) && !s.form->ReadListFile(s.listPath))
        state.SkipWithError("open failed");
    const int key = columnIndex(Column::Item);
    for (auto _ : state) {
        std::vector<int> order = SortOrder(s.form->Items->rows(), key, true);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortOrderAfterOpening)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_SaveInWindow)
    ->Arg(kRows)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv, [] {
        setup().form.reset();
        if (largeSetup())
            largeSetup()->form.reset();
    });
}
