// The idle refresh after a check-box click on a large list: the amount spent and the
// report (UpdateAmountSpent plus BuildReport, as the idle handler runs them), with the
// report page hidden and shown, and the pure report text on its own.

#include "ListGenerator.h"
#include "QtBenchMain.h"
#include "WindowStalls.h"

#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "core/money/Money.h"
#include "gui/ReportPrint.h"
#include "core/report/ReportText.h"
#include "gui/ReportView.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTabWidget>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Every row checked, with its price and amount as the list file reader leaves them, in
// shopping order (stores together, as after a refresh) or in the generator's mixed order
// (after a column sort: nearly every row starts a store group of its own).
std::vector<ItemRow> CheckedRows(std::size_t count, bool shoppingOrder = true)
{
    std::vector<ItemRow> rows = bench::generateRows(count);
    if (shoppingOrder)
        std::stable_sort(rows.begin(), rows.end(), [](const ItemRow& a, const ItemRow& b) {
            return std::pair(a.cell(Cell::Store), a.cell(Cell::Aisle)) <
                   std::pair(b.cell(Cell::Store), b.cell(Cell::Aisle));
        });
    const MoneySeparators seps{",", "."};
    for (ItemRow& r : rows) {
        r.setChecked(true);
        const RowAmount a = ComputeRowAmount(r.cell(Cell::Qty), r.cell(Cell::Price), seps);
        ItemRow::Cells cells = r.cells();
        cells[cellIndex(Cell::Price)] = a.price;
        cells[cellIndex(Cell::Amount)] = a.amount;
        r.setCells(cells);
    }
    return rows;
}

void BM_ReportText(benchmark::State& state)
{
    const std::vector<ItemRow> rows =
        CheckedRows(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        ReportText r = BuildReportText(rows, MoneySeparators{",", "."});
        benchmark::DoNotOptimize(r.text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One check-box click (the last row unchecked and checked in turn) and the idle run
// that follows it, on the given page.
void IdleRefresh(benchmark::State& state, bool reportPage)
{
    platform::QtDialogs dialogs;
    auto form = std::make_unique<TMainForm>(dialogs);
    form->Items->setRows(CheckedRows(static_cast<std::size_t>(state.range(0))));
    if (reportPage)
        form->PageControl->setCurrentWidget(form->tsReport);
    form->RefreshPending = true;
    form->ApplicationEvents1Idle();
    const int last = form->Items->size() - 1;
    bool checked = true;
    for (auto _ : state) {
        checked = !checked;
        form->Items->setChecked(last, checked);
        form->RefreshPending = true;
        form->ApplicationEvents1Idle();
    }
    // Showing the page hands a report built while it was hidden to the view.
    if (!reportPage) {
        form->PageControl->setCurrentWidget(form->tsReport);
        benchmark::DoNotOptimize(form->rpt->document()->blockCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_IdleRefresh_ItemPage(benchmark::State& state)
{
    IdleRefresh(state, false);
}
void BM_IdleRefresh_ReportPage(benchmark::State& state)
{
    IdleRefresh(state, true);
}

// The item page shown, the report view empty (as at the first switch after opening a
// list) and an idle refresh made: the report waits for its page.
void ReportRefreshedWhileHidden(TMainForm& form)
{
    form.PageControl->setCurrentWidget(form.tsList);
    form.rpt->setReport(ReportText{});
    form.RefreshPending = true;
    form.ApplicationEvents1Idle();
    QCoreApplication::processEvents();
}

// The first showing of the report page after a refresh made while it was hidden, up to
// the first page painted (the window is shown, offscreen). A list opened in its file's
// order has nearly one store group per row (second argument 0).
void BM_ShowReportPage(benchmark::State& state)
{
    platform::QtDialogs dialogs;
    auto form = std::make_unique<TMainForm>(dialogs);
    form->resize(800, 600);
    form->show();
    form->Items->setRows(CheckedRows(static_cast<std::size_t>(state.range(0)), state.range(1) != 0));
    for (auto _ : state) {
        state.PauseTiming();
        ReportRefreshedWhileHidden(*form);
        state.ResumeTiming();
        form->PageControl->setCurrentWidget(form->tsReport);
        form->rpt->viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// F5 on the report page: the shopping-order sort, the report built and shown, the first
// page painted.
void BM_RefreshOnReportPage(benchmark::State& state)
{
    platform::QtDialogs dialogs;
    auto form = std::make_unique<TMainForm>(dialogs);
    form->resize(800, 600);
    form->show();
    form->Items->setRows(CheckedRows(static_cast<std::size_t>(state.range(0))));
    form->PageControl->setCurrentWidget(form->tsReport);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form->RunReportExecute();
        form->rpt->viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A window showing the report of `rows` checked rows in shopping order.
std::unique_ptr<TMainForm> ReportShown(platform::Dialogs& dialogs, std::int64_t rows)
{
    auto form = std::make_unique<TMainForm>(dialogs);
    form->Items->setRows(CheckedRows(static_cast<std::size_t>(rows)));
    form->PageControl->setCurrentWidget(form->tsReport);
    form->RunReportExecute();
    return form;
}

// Printing the whole report to a PDF file: pagination, drawing and the PDF writer.
void BM_PrintReport(benchmark::State& state)
{
    platform::QtDialogs dialogs;
    const auto form = ReportShown(dialogs, state.range(0));
    const QString pdf = QDir::temp().filePath(QStringLiteral("bench_report.pdf"));
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        const QString failure =
            PrintReport(*form->rpt, form->rpt->font(), printer, [&pages](int, int count) { pages = count; });
        if (!failure.isEmpty())
            state.SkipWithError(failure.toUtf8().constData());
    }
    QFile::remove(pdf);
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The print preview of the whole report: pagination and drawing into the preview's pages.
void BM_PreviewReport(benchmark::State& state)
{
    platform::QtDialogs dialogs;
    const auto form = ReportShown(dialogs, state.range(0));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                         [&form](QPrinter* p) { PreviewReport(*form->rpt, form->rpt->font(), *p); });
        preview.updatePreview();
        if (preview.pageCount() < 2)
            state.SkipWithError("the preview has no pages");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- A generated list as the program opens it (about half checked, in its file's
// order), in a shown window, at 100,000 and 1,000,000 items; with the longest time the
// window went without handling its events (longest_stall_ms). ----

std::unique_ptr<TMainForm> windowWithList(platform::Dialogs& dialogs, std::int64_t count)
{
    auto form = std::make_unique<TMainForm>(dialogs);
    form->resize(800, 600);
    form->show();
    std::vector<ItemRow> rows = bench::generateRows(static_cast<std::size_t>(count));
    const MoneySeparators seps{",", "."};
    for (ItemRow& r : rows) {
        const RowAmount a = ComputeRowAmount(r.cell(Cell::Qty), r.cell(Cell::Price), seps);
        ItemRow::Cells cells = r.cells();
        cells[cellIndex(Cell::Price)] = a.price;
        cells[cellIndex(Cell::Amount)] = a.amount;
        r.setCells(cells);
    }
    form->Items->setRows(std::move(rows));
    form->RefreshPending = true;
    form->ApplicationEvents1Idle();
    QCoreApplication::processEvents();
    return form;
}

// The first switch to the report page: the report the idle moment fixed is made and shown.
void BM_FirstReportSwitchInWindow(benchmark::State& state)
{
    platform::QtDialogs dialogs;
    const auto form = windowWithList(dialogs, state.range(0));
    bench::WindowStalls stalls;
    for (auto _ : state) {
        state.PauseTiming();
        ReportRefreshedWhileHidden(*form);
        state.ResumeTiming();
        stalls.watch(state, [&] {
            form->PageControl->setCurrentWidget(form->tsReport);
            form->rpt->viewport()->repaint();
        });
    }
    stalls.report(state);
}

// F5 on the report page: shopping-order sort, report made and shown.
void BM_RefreshInWindow(benchmark::State& state)
{
    platform::QtDialogs dialogs;
    const auto form = windowWithList(dialogs, state.range(0));
    form->PageControl->setCurrentWidget(form->tsReport);
    QCoreApplication::processEvents();
    bench::WindowStalls stalls;
    for (auto _ : state) {
        stalls.watch(state, [&] {
            form->CreateShoppingList->trigger();
            form->rpt->viewport()->repaint();
        });
    }
    stalls.report(state);
}

// Check All and Uncheck All in turn, with the idle run that follows (the amount spent,
// and the report: made when the report page is shown (second argument 1), else fixed
// for later).
void BM_CheckAllInWindow(benchmark::State& state)
{
    platform::QtDialogs dialogs;
    const auto form = windowWithList(dialogs, state.range(0));
    if (state.range(1) != 0)
        form->PageControl->setCurrentWidget(form->tsReport);
    QCoreApplication::processEvents();
    bench::WindowStalls stalls;
    bool check = true;
    for (auto _ : state) {
        stalls.watch(state, [&] {
            (check ? form->SelectAll : form->ClearSelection)->trigger();
            form->ApplicationEvents1Idle();
        });
        check = !check;
    }
    state.SetLabel(state.range(1) != 0 ? "report page" : "item page");
    stalls.report(state);
}

// Printing the report of a shown window to a PDF file as Print does it, the window
// painting between pages; the longest time it went without handling its events.
void BM_PrintInWindow(benchmark::State& state)
{
    platform::QtDialogs dialogs;
    const auto form = windowWithList(dialogs, state.range(0));
    form->PageControl->setCurrentWidget(form->tsReport);
    QCoreApplication::processEvents();
    const QString pdf = QDir::temp().filePath(QStringLiteral("bench_report_window.pdf"));
    bench::WindowStalls stalls;
    int pages = 0;
    for (auto _ : state) {
        stalls.watch(state, [&] {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            platform::LongWork work;
            const QString failure = PrintReport(*form->rpt, form->rpt->font(), printer, [&](int, int count) {
                pages = count;
                work.pump();
            });
            if (!failure.isEmpty())
                state.SkipWithError(failure.toUtf8().constData());
        });
    }
    QFile::remove(pdf);
    state.counters["pages"] = pages;
    stalls.report(state);
}

} // namespace

BENCHMARK(BM_FirstReportSwitchInWindow)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);
BENCHMARK(BM_PrintInWindow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);
BENCHMARK(BM_RefreshInWindow)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);
BENCHMARK(BM_CheckAllInWindow)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);

// Second argument: 1 for rows in shopping order, 0 for mixed stores.
BENCHMARK(BM_ReportText)->ArgsProduct({{1000, 10000, 100000}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleRefresh_ItemPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleRefresh_ReportPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowReportPage)->ArgsProduct({{1000, 10000, 100000}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintReport)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewReport)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshOnReportPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
