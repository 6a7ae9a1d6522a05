// The item model as the views meet it: every operation under QAbstractItemModelTester (a
// wrong sequence of signals fails the case), the rows afterwards, the signals in the order
// they came, and where the persistent indexes of the rows went.

#include "core/rows/ItemModel.h"
#include "core/rows/RowMarks.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What an operation answers, if anything (setData's result, the flags); empty for none.
using Operation = std::function<QString(ItemModel&)>;

// A row as the list shows it in the tables: 'x' checked or '.', then the description,
// then any other cell that holds something, as "Name=text".
ItemRow rowOf(const QString& token)
{
    // The first character is dropped whatever it is and only 'x' checks the row, so "xA" gives a
    // checked A. A token written without its mark would lose the first letter of its description.
    ItemRow row(token.startsWith(u'x'), true, ItemRow::Cells{});
    const std::string item = token.mid(1).toStdString();
    row.setCell(Cell::Item, item);
    return row;
}

// "xA .B" gives a checked row A and an unchecked row B.
std::vector<ItemRow> rowsOf(const QString& rows)
{
    std::vector<ItemRow> out;
    // Skipping empty parts makes an empty string give no rows at all, which the cases on an empty
    // list rely on. As a blank separates rows, a description in these tables can't contain one.
    for (const QString& token : rows.split(u' ', Qt::SkipEmptyParts))
        out.push_back(rowOf(token));
    return out;
}

// A string_view need not end in a null character, so the length is passed along. The bytes are
// read as UTF-8, matching what toStdString() wrote in rowOf().
QString textOf(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString describe(const ItemRow& row)
{
    // Looked up by cellIndex(), so the captions must stay in the order of the cell indexes. The
    // loop below skips Item, whose place therefore needs no caption.
    static const char* const names[kCellCount] = {"Qty", "", "Price", "Amount", "Store", "Aisle", "Notes"};
    QString out = QString(row.checked() ? u'x' : u'.') + textOf(row.cell(Cell::Item));
    for (const Cell c : kCells)
        if (c != Cell::Item && !row.cell(c).empty())
            out += u' ' + QLatin1String(names[cellIndex(c)]) + u'=' + textOf(row.cell(c));
    return out;
}

QStringList describe(const ItemModel& model)
{
    QStringList out;
    for (const ItemRow& row : model.rows())
        out << describe(row);
    return out;
}

// The rows of "..x.x" that are marked 'x'.
RowMarks marksOf(const std::string& pattern)
{
    std::vector<ItemRow> rows;
    // The rows are throwaways that carry nothing but a mark; those that differ from unchecked are
    // the ones wanted, so "..x.x" marks rows 2 and 4. The pattern may be shorter than the list it
    // is used on.
    for (char c : pattern)
        rows.emplace_back(c == 'x', true, ItemRow::Cells{});
    return RowMarks::differing(rows, false);
}

QString rolesOf(const QList<int>& roles)
{
    // In dataChanged an empty list of roles means that any role may have changed, so it gets a
    // word of its own instead of an empty text.
    if (roles.isEmpty())
        return QStringLiteral("all");
    QStringList names;
    for (int role : roles) {
        switch (role) {
        case Qt::DisplayRole: names << QStringLiteral("Display"); break;
        case Qt::EditRole: names << QStringLiteral("Edit"); break;
        case Qt::CheckStateRole: names << QStringLiteral("Check"); break;
        case Qt::AccessibleTextRole: names << QStringLiteral("Accessible"); break;
        // A role without a name here still shows up as its number, so an unexpected one fails the
        // comparison visibly.
        default: names << QString::number(role); break;
        }
    }
    return names.join(u',');
}

QString cellOf(const QModelIndex& index) { return QStringLiteral("%1:%2").arg(index.row()).arg(index.column()); }

// Every signal a view or the main window listens to, one line each, in order.
class SignalLog {
public:
    // The lambdas hold this log's address, and the connections have no context object that would
    // cut them when the log goes. So the log must stay where it was built, and the model must not
    // send any of these signals after the log is destroyed.
    explicit SignalLog(ItemModel& model)
    {
        // Only the closing signal of each change is logged; the matching "about to" signals are
        // left to the model tester. Both row numbers are inclusive, so a single row reads "4-4".
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            lines << QStringLiteral("inserted %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            lines << QStringLiteral("removed %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                             // All three texts go into one arg() call, which fills the places in a
                             // single pass and never looks for markers inside a text already
                             // inserted.
                             lines << QStringLiteral("changed %1-%2 %3").arg(cellOf(from), cellOf(to), rolesOf(roles));
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { lines << QStringLiteral("reset"); });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { lines << QStringLiteral("layout"); });
        QObject::connect(&model, &ItemModel::checkMarksChanged, [this] { lines << QStringLiteral("marks"); });
        QObject::connect(&model, &ItemModel::checkMarkEdited, [this](int row, bool checked) {
            const QString mark = checked ? QStringLiteral("x") : QStringLiteral(".");
            lines << QStringLiteral("edited %1 %2").arg(row).arg(mark);
        });
        // Each entry is the old row that now stands at that position: 2,0,3,1 turns A B C D into C
        // A D B.
        QObject::connect(&model, &ItemModel::rowsReordered, [this](const std::vector<int>& order) {
            QStringList positions;
            for (int from : order)
                positions << QString::number(from);
            lines << QStringLiteral("reordered ") + positions.join(u',');
        });
        QObject::connect(&model, &ItemModel::cellEditAccepted, [this](int row, int column, const QString& text) {
            // The free text is filled in last, so a percent marker inside it can't be taken for a
            // place still to fill.
            lines << QStringLiteral("accepted %1:%2 %3").arg(row).arg(column).arg(text);
        });
    }
    QStringList lines;
};

// Each flag has a fixed position, with '-' where it is missing, so "es-w" is a cell that can be
// selected and edited but has no check box. Other flags are not shown.
QString flagsOf(Qt::ItemFlags flags)
{
    QString out;
    out += flags.testFlag(Qt::ItemIsEnabled) ? u'e' : u'-';
    out += flags.testFlag(Qt::ItemIsSelectable) ? u's' : u'-';
    out += flags.testFlag(Qt::ItemIsUserCheckable) ? u'c' : u'-';
    out += flags.testFlag(Qt::ItemIsEditable) ? u'w' : u'-';
    return out;
}

// A cell's or caption's alignment: 'l'eft, 'c'entred or 'r'ight, then 'v' when centred
// vertically.
QString alignmentOf(const QVariant& value)
{
    // A variant that holds nothing gives an alignment without flags, which comes out as "l". The
    // expected "lv" still tells a real left alignment from a missing one.
    const auto a = value.value<Qt::Alignment>();
    QString out = a.testFlag(Qt::AlignHCenter) ? QStringLiteral("c") : a.testFlag(Qt::AlignRight) ? "r" : "l";
    return a.testFlag(Qt::AlignVCenter) ? out + u'v' : out;
}

// Turns setData's result into text, since the answer column is a QString shared by all operations.
QString answer(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

// Test data is stored by meta type, so the type must be declared before addColumn<Operation>() is
// used. The macro has to stand at global scope, hence its place outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)

class TestItemModel : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the two slots by the _data suffix: this one fills the table, then operation()
    // runs once for each row of it.
    void operation_data();
    void operation();
};

void TestItemModel::operation_data()
{
    // The values streamed into each newRow() must follow the order and types of these columns.
    // That is why each lambda is wrapped in Operation(), while plain literals are stored as
    // QString.
    QTest::addColumn<QString>("start");
    QTest::addColumn<Operation>("op");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("signalLines");
    // For each row at the start: where its persistent index points afterwards, as
    // "row:description", or "-" when it was let go.
    QTest::addColumn<QString>("persistent");

    // Checked and unchecked rows alternate, so checking all and unchecking all both find rows to
    // change and rows already right.
    const QString four = QStringLiteral("xA .B xC .D");
    // The expected persistent indexes wherever no starting row moves or changes its description.
    const QString fourAt = QStringLiteral("0:A 1:B 2:C 3:D");

    // A reset lets go of every persistent index, so all four are "-" even though the new list
    // again has rows 0 and 1.
    QTest::newRow("setRows") << four << Operation([](ItemModel& m) {
        m.setRows(rowsOf(QStringLiteral(".E xF")));
        return QString();
    }) << QString() << ".E xF" << QStringList{"reset"} << "- - - -";
    QTest::newRow("clear") << four << Operation([](ItemModel& m) {
        m.clear();
        return QString();
    }) << QString() << "" << QStringList{"reset"} << "- - - -";
    // The answer is the position of the new row: with four rows before, 4.
    QTest::newRow("appendRow") << four << Operation([](ItemModel& m) {
        return QString::number(m.appendRow(rowOf(QStringLiteral(".E"))));
    }) << "4" << "xA .B xC .D .E" << QStringList{"inserted 4-4"} << fourAt;
    QTest::newRow("appendRow to an empty list") << QString() << Operation([](ItemModel& m) {
        return QString::number(m.appendRow(rowOf(QStringLiteral("xE"))));
    }) << "0" << "xE" << QStringList{"inserted 0-0"} << "";
    QTest::newRow("insertRowAt the start") << four << Operation([](ItemModel& m) {
        m.insertRowAt(0, rowOf(QStringLiteral(".E")));
        return QString();
    }) << QString() << ".E xA .B xC .D" << QStringList{"inserted 0-0"} << "1:A 2:B 3:C 4:D";
    // Rows from the insertion point on move down by one, so C and D go from 2 and 3 to 3 and 4,
    // while A and B stay.
    QTest::newRow("insertRowAt the middle") << four << Operation([](ItemModel& m) {
        m.insertRowAt(2, rowOf(QStringLiteral("xE")));
        return QString();
    }) << QString() << "xA .B xE xC .D" << QStringList{"inserted 2-2"} << "0:A 1:B 3:C 4:D";
    QTest::newRow("insertRowAt the end") << four << Operation([](ItemModel& m) {
        m.insertRowAt(4, rowOf(QStringLiteral(".E")));
        return QString();
    }) << QString() << "xA .B xC .D .E" << QStringList{"inserted 4-4"} << fourAt;
    // Position 4, the row count, is still valid and appends; 5 would leave a gap, so nothing
    // changes and no signal is sent.
    QTest::newRow("insertRowAt past the end") << four << Operation([](ItemModel& m) {
        m.insertRowAt(5, rowOf(QStringLiteral(".E")));
        return QString();
    }) << QString() << four << QStringList{} << fourAt;
    QTest::newRow("removeRowAt") << four << Operation([](ItemModel& m) {
        m.removeRowAt(1);
        return QString();
    }) << QString() << "xA xC .D" << QStringList{"removed 1-1"} << "0:A - 1:C 2:D";
    QTest::newRow("removeRowAt the last") << four << Operation([](ItemModel& m) {
        m.removeRowAt(3);
        return QString();
    }) << QString() << "xA .B xC" << QStringList{"removed 3-3"} << "0:A 1:B 2:C -";
    // For removal the row count itself is already out of range, unlike for insertion.
    QTest::newRow("removeRowAt past the end") << four << Operation([](ItemModel& m) {
        m.removeRowAt(4);
        return QString();
    }) << QString() << four << QStringList{} << fourAt;
    // Three rows from position 1 take up 1 to 3, and B moves from 1 to 4.
    QTest::newRow("insertRowsAt") << four << Operation([](ItemModel& m) {
        m.insertRowsAt(1, rowsOf(QStringLiteral(".E xF .G")));
        return QString();
    }) << QString() << "xA .E xF .G .B xC .D" << QStringList{"inserted 1-3"} << "0:A 4:B 5:C 6:D";
    QTest::newRow("insertRowsAt the end") << four << Operation([](ItemModel& m) {
        m.insertRowsAt(4, rowsOf(QStringLiteral(".E xF")));
        return QString();
    }) << QString() << "xA .B xC .D .E xF" << QStringList{"inserted 4-5"} << fourAt;
    // An empty insertion would have to announce the range 1-0, its last row before its first, so
    // silence is expected.
    QTest::newRow("insertRowsAt no rows") << four << Operation([](ItemModel& m) {
        m.insertRowsAt(1, {});
        return QString();
    }) << QString() << four << QStringList{} << fourAt;
    // The second argument is a count, not the last row: two rows from 1 on are rows 1 and 2.
    QTest::newRow("removeRowsAt") << four << Operation([](ItemModel& m) {
        m.removeRowsAt(1, 2);
        return QString();
    }) << QString() << "xA .D" << QStringList{"removed 1-2"} << "0:A - - 1:D";
    QTest::newRow("removeRowsAt every row") << four << Operation([](ItemModel& m) {
        m.removeRowsAt(0, 4);
        return QString();
    }) << QString() << "" << QStringList{"removed 0-3"} << "- - - -";
    // Row 3 exists, but 3 + 2 is beyond the four rows. The whole call is refused, not cut down to
    // the one row that is there.
    QTest::newRow("removeRowsAt beyond the rows") << four << Operation([](ItemModel& m) {
        m.removeRowsAt(3, 2);
        return QString();
    }) << QString() << four << QStringList{} << fourAt;

    // The accessible text changes along with the mark, so both roles are announced, and the
    // summary signal for marks follows the cell's own.
    QTest::newRow("setChecked") << four << Operation([](ItemModel& m) {
        m.setChecked(1, true);
        return QString();
    }) << QString() << "xA xB xC .D" << QStringList{"changed 1:0-1:0 Check,Accessible", "marks"} << fourAt;
    QTest::newRow("setChecked as it was") << four << Operation([](ItemModel& m) {
        m.setChecked(0, true);
        return QString();
    }) << QString() << four << QStringList{} << fourAt;
    // Only B and D change, yet the signal covers the whole list from 0 to 3 instead of starting at
    // the first changed row.
    QTest::newRow("setAllChecked on") << four << Operation([](ItemModel& m) {
        m.setAllChecked(true);
        return QString();
    }) << QString() << "xA xB xC xD" << QStringList{"changed 0:0-3:0 Check,Accessible", "marks"} << fourAt;
    QTest::newRow("setAllChecked off") << four << Operation([](ItemModel& m) {
        m.setAllChecked(false);
        return QString();
    }) << QString() << ".A .B .C .D" << QStringList{"changed 0:0-3:0 Check,Accessible", "marks"} << fourAt;
    QTest::newRow("setAllChecked as they were") << "xA xB" << Operation([](ItemModel& m) {
        m.setAllChecked(true);
        return QString();
    }) << QString() << "xA xB" << QStringList{} << "0:A 1:B";
    QTest::newRow("setAllChecked on an empty list") << QString() << Operation([](ItemModel& m) {
        m.setAllChecked(true);
        return QString();
    }) << QString() << "" << QStringList{} << "";
    // One signal spans the first to the last marked row, 1 to 3, so it also takes in C, which is
    // not marked.
    QTest::newRow("setChecked of marked rows") << four << Operation([](ItemModel& m) {
        m.setChecked(marksOf(".x.x"), true);
        return QString();
    }) << QString() << "xA xB xC xD" << QStringList{"changed 1:0-3:0 Check,Accessible", "marks"} << fourAt;
    // B is already unchecked and only A changes, but the range still covers both marked rows.
    QTest::newRow("setChecked of marked rows, some as they were") << four << Operation([](ItemModel& m) {
        m.setChecked(marksOf("xx"), false);
        return QString();
    }) << QString() << ".A .B xC .D" << QStringList{"changed 0:0-1:0 Check,Accessible", "marks"} << fourAt;
    QTest::newRow("setChecked of marked rows as they were") << four << Operation([](ItemModel& m) {
        m.setChecked(marksOf("x.x"), true);
        return QString();
    }) << QString() << four << QStringList{} << fourAt;
    QTest::newRow("setChecked of no rows") << four << Operation([](ItemModel& m) {
        m.setChecked(RowMarks(), true);
        return QString();
    }) << QString() << four << QStringList{} << fourAt;

    // Column 5 is the store. No mark is touched, so neither the check roles nor "marks" may
    // appear.
    QTest::newRow("setCell") << four << Operation([](ItemModel& m) {
        m.setCell(2, Cell::Store, "Corner");
        return QString();
    }) << QString() << "xA .B xC Store=Corner .D" << QStringList{"changed 2:5-2:5 Display,Edit"} << fourAt;
    QTest::newRow("setCell as it was") << four << Operation([](ItemModel& m) {
        m.setCell(2, Cell::Item, "C");
        return QString();
    }) << QString() << four << QStringList{} << fourAt;
    // Replacing a row keeps its persistent index, which now reads E at row 1. Both B and E are
    // unchecked, so "marks" stays out; the next case differs only in that.
    QTest::newRow("setRow") << four << Operation([](ItemModel& m) {
        m.setRow(1, rowOf(QStringLiteral(".E")));
        return QString();
    }) << QString() << "xA .E xC .D" << QStringList{"changed 1:0-1:7 all"} << "0:A 1:E 2:C 3:D";
    QTest::newRow("setRow with another mark") << four << Operation([](ItemModel& m) {
        m.setRow(1, rowOf(QStringLiteral("xE")));
        return QString();
    }) << QString() << "xA xE xC .D" << QStringList{"changed 1:0-1:7 all", "marks"} << "0:A 1:E 2:C 3:D";

    // Position 0 takes old row 2, position 1 old row 0, and so on. The persistent indexes go the
    // other way, from old row to new: A to 1, B to 3, C to 0, D to 2. Listeners get the order
    // before the layout change.
    QTest::newRow("reorder") << four << Operation([](ItemModel& m) {
        m.reorder({2, 0, 3, 1});
        return QString();
    }) << QString() << "xC xA .D .B" << QStringList{"reordered 2,0,3,1", "layout"} << "1:A 3:B 0:C 2:D";
    // An order that moves nothing is announced all the same.
    QTest::newRow("reorder by the identity") << four << Operation([](ItemModel& m) {
        m.reorder({0, 1, 2, 3});
        return QString();
    }) << QString() << four << QStringList{"reordered 0,1,2,3", "layout"} << fourAt;
    QTest::newRow("reorder by an order of another size") << four << Operation([](ItemModel& m) {
        m.reorder({1, 0});
        return QString();
    }) << QString() << four << QStringList{} << fourAt;

    // Unlike setChecked(), a mark set through setData() also sends "edited", after the other two
    // signals, so a listener can tell an edit from a change made by the program.
    QTest::newRow("setData checks a row") << four << Operation([](ItemModel& m) {
        return answer(m.setData(m.index(3, columnIndex(Column::Check)), int(Qt::Checked), Qt::CheckStateRole));
    }) << "true" << "xA .B xC xD" << QStringList{"changed 3:0-3:0 Check,Accessible", "marks", "edited 3 x"} << fourAt;
    // Passes the enum itself where the other cases pass an int; the model has to accept both
    // forms.
    QTest::newRow("setData unchecks a row") << four << Operation([](ItemModel& m) {
        return answer(m.setData(m.index(0, columnIndex(Column::Check)), QVariant::fromValue(Qt::Unchecked),
                                Qt::CheckStateRole));
    }) << "true" << ".A .B xC .D" << QStringList{"changed 0:0-0:0 Check,Accessible", "marks", "edited 0 ."} << fourAt;
    // A mark that is already right counts as success but sends nothing.
    QTest::newRow("setData check mark as it was") << four << Operation([](ItemModel& m) {
        return answer(m.setData(m.index(2, columnIndex(Column::Check)), int(Qt::Checked), Qt::CheckStateRole));
    }) << "true" << four << QStringList{} << fourAt;
    QTest::newRow("setData check mark of another column") << four << Operation([](ItemModel& m) {
        return answer(m.setData(m.index(1, columnIndex(Column::Item)), int(Qt::Checked), Qt::CheckStateRole));
    }) << "false" << four << QStringList{} << fourAt;
    // The answer is true although the rows stay as they were: the model passes the text on through
    // cellEditAccepted and doesn't store it itself. Storing is up to whoever listens, and here
    // only the log does.
    QTest::newRow("setData edits a cell") << four << Operation([](ItemModel& m) {
        return answer(m.setData(m.index(1, columnIndex(Column::Notes)), QStringLiteral("rye"), Qt::EditRole));
    }) << "true" << four << QStringList{"accepted 1:7 rye"} << fourAt;
    // Matches the flags below, where the amount is the one text column without 'w'.
    QTest::newRow("setData edits the amount") << four << Operation([](ItemModel& m) {
        return answer(m.setData(m.index(1, columnIndex(Column::Amount)), QStringLiteral("9.99"), Qt::EditRole));
    }) << "false" << four << QStringList{} << fourAt;
    QTest::newRow("setData edits the check column") << four << Operation([](ItemModel& m) {
        return answer(m.setData(m.index(1, columnIndex(Column::Check)), QStringLiteral("x"), Qt::EditRole));
    }) << "false" << four << QStringList{} << fourAt;

    QTest::newRow("flags of each column") << four << Operation([](ItemModel& m) {
        QStringList flags;
        for (int column = 0; column < kColumnCount; ++column)
            flags << flagsOf(m.flags(m.index(1, column)));
        // The ninth group is for an invalid index, which must have none of the flags.
        flags << flagsOf(m.flags(QModelIndex()));
        return flags.join(u' ');
    }) << "esc- es-w es-w es-w es-- es-w es-w es-w ----" << four << QStringList{} << fourAt;
    // Numbers stand right (the quantity centred), texts left, in the header as in the rows.
    QTest::newRow("alignment of each column") << four << Operation([](ItemModel& m) {
        // Cells and captions are collected separately and joined by '|', so both halves of the
        // expected text should read the same.
        QStringList cells;
        QStringList captions;
        for (int column = 0; column < kColumnCount; ++column) {
            cells << alignmentOf(m.index(1, column).data(Qt::TextAlignmentRole));
            captions << alignmentOf(m.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole));
        }
        return cells.join(u' ') + u'|' + captions.join(u' ');
    }) << "lv cv lv rv rv lv lv lv|lv cv lv rv rv lv lv lv" << four << QStringList{} << fourAt;
}

void TestItemModel::operation()
{
    QFETCH(QString, start);
    QFETCH(Operation, op);

    ItemModel model;
    // The rows are filled in before the log exists, so this reset doesn't show up among the
    // expected signals.
    model.setRows(rowsOf(start));
    // Attached before the operation runs, so the tester follows each signal it causes. It reports
    // failures to Qt Test but can't return from this function, which is why currentTestFailed() is
    // asked afterwards.
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    if (QTest::currentTestFailed())
        return;
    std::vector<QPersistentModelIndex> kept;
    // One index for each starting row, in the Item column so that its data is the description.
    // They must be taken after setRows(), whose reset would let them go.
    for (int row = 0; row < model.rowCount(); ++row)
        kept.emplace_back(model.index(row, columnIndex(Column::Item)));
    SignalLog log(model);

    const QString answered = op(model);
    if (QTest::currentTestFailed())
        return;

    // QTEST compares with the named column of the current table row and leaves the function at the
    // first difference.
    QTEST(answered, "answer");
    QTEST(describe(model).join(u' '), "rows");
    QTEST(log.lines, "signalLines");
    QStringList persistent;
    for (const QPersistentModelIndex& index : kept) {
        if (!index.isValid()) {
            persistent << QStringLiteral("-");
            continue;
        }
        // Rows may move, but an index must never end up in another column. The cast gives both
        // sides the same type, as QCOMPARE needs.
        QCOMPARE(index.column(), int(columnIndex(Column::Item)));
        // The text is read through the index itself, which shows that it still leads to its own
        // row and not merely to a plausible number.
        persistent << QStringLiteral("%1:%2").arg(index.row()).arg(index.data().toString());
    }
    QTEST(persistent.join(u' '), "persistent");
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestItemModel)
#include "tst_itemmodel.moc"
