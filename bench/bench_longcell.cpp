// Opening a list and selecting its first row when one cell is long (a note of 5 MB),
// beside the same bytes spread over ordinary rows (50,000 notes of 100 characters): the
// list view shows only the start of a cell, so one long cell costs no more to open and
// select than its bytes do elsewhere. Through a real main window, shown and painted.
#include "QtBenchMain.h"
#include "SilentDialogs.h"

#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "core/listformat/ListFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr std::size_t kNoteBytes = 5'000'000;
constexpr std::size_t kSpreadRows = 50'000;

ItemRow row(const std::string& notes)
{
    return ItemRow(false, true, {"1", "Something to buy", "1.00", "", "Corner", "3", notes});
}

// Words of text, `bytes` long.
std::string words(std::size_t bytes)
{
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += "notes on what to buy and where ";
    text.resize(bytes);
    return text;
}

struct Setup {
    QTemporaryDir dir;
    SilentDialogs dialogs;
    std::unique_ptr<TMainForm> form;
    QString longPath;
    QString spreadPath;

    Setup()
    {
        QDir::setCurrent(dir.path());
        FirstActivation = false; // nothing opens by itself
        form = std::make_unique<TMainForm>(dialogs);
        form->resize(900, 600);
        form->show();
        QApplication::processEvents();
        std::vector<ItemRow> one{row(words(kNoteBytes))};
        std::vector<ItemRow> spread;
        for (std::size_t i = 0; i < kSpreadRows; ++i)
            spread.push_back(row(words(kNoteBytes / kSpreadRows)));
        longPath = write(QStringLiteral("long.xml"), one);
        spreadPath = write(QStringLiteral("spread.xml"), spread);
    }

    QString write(const QString& name, const std::vector<ItemRow>& rows)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !listfile::writeList(f, rows, false))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return path;
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

// Open, then select the first row, with the window painted after each.
void BM_OpenAndSelect(benchmark::State& state)
{
    Setup& s = setup();
    const QString& path = state.range(0) == 0 ? s.longPath : s.spreadPath;
    for (auto _ : state) {
        if (!s.form->ReadListFile(path))
            state.SkipWithError("open failed");
        s.form->List->viewport()->repaint();
        s.form->SelectRow(0);
        s.form->List->viewport()->repaint();
        QApplication::processEvents();
    }
    state.SetLabel(state.range(0) == 0 ? "one note of 5 MB" : "50,000 notes of 100 bytes");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(QFileInfo(path).size()));
}
BENCHMARK(BM_OpenAndSelect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, [] { setup().form.reset(); }); }
