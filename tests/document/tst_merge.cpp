// Merging the window's rows with the file's, without a window: the three-way merge against
// the rows last read or saved, the answers to its conflicts, the two-way merge of a sync
// tool's conflict copy, and the names of the copies the sync tools leave beside a list.
#include "core/document/ConflictCopies.h"
#include "core/document/RowMerge.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include <ctime>
#include <string>

using rowmerge::MergeResult;
using rowmerge::Resolution;

namespace {

// A row in the tables' short notation: the item, ":qty" when it has a quantity, "*" when it
// is checked ("Milk:2*"). Rows read from a file have a blank label and rows the window made
// an empty one; the merge must not take that for a change, so the tables give the window's
// rows empty labels and the others blank ones.
ItemRow row(const QString& token, bool fromFile)
{
    // The mark is taken off before the split: "Milk:2*" is checked, leaves "Milk:2", and gives
    // item "Milk" and quantity "2". Splitting first would leave the star in the quantity.
    QString text = token;
    const bool checked = text.endsWith(QLatin1Char('*'));
    if (checked)
        text.chop(1);
    const std::string item = text.section(QLatin1Char(':'), 0, 0).toStdString();
    // Everything after the first colon is the quantity; a token without a colon gives an empty
    // one.
    const std::string qty = text.section(QLatin1Char(':'), 1).toStdString();
    // The cells begin with the quantity and then the item, the reverse of the token's order. The
    // other five stay empty, so the tables can only tell rows apart by item, quantity and check
    // mark.
    return ItemRow(checked, fromFile, ItemRow::Cells{qty, item, "", "", "", "", ""});
}

// Builds a list from tokens parted by blanks, so an item name in the tables cannot hold a blank
// itself. Pass fromFile as false for the window's rows.
std::vector<ItemRow> rows(const QString& tokens, bool fromFile = true)
{
    std::vector<ItemRow> made;
    // Skipping empty parts makes "" an empty list; otherwise it would become one row without an
    // item, and the empty-list cases would test something else.
    for (const QString& token : tokens.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        made.push_back(row(token, fromFile));
    return made;
}

// The way back from row(): writes a row in the same notation, so results can be compared with the
// tables as text. The label is left out, so a difference in it alone does not show in a
// comparison.
QString token(const ItemRow& r)
{
    // The first two texts: the quantity and the item.
    const ItemRow::Cells texts = r.cells();
    QString text = QString::fromStdString(std::string(texts[1]));
    if (!texts[0].empty())
        text += QLatin1Char(':') + QString::fromStdString(std::string(texts[0]));
    return r.checked() ? text + QLatin1Char('*') : text;
}

// An empty list gives "", the same text the tables use for one.
QString tokens(const std::vector<ItemRow>& rs)
{
    QStringList all;
    for (const ItemRow& r : rs)
        all << token(r);
    return all.join(QLatin1Char(' '));
}

// "-" stands for a version that is absent, which keeps a deleted row apart from one that has an
// empty text.
QString version(const std::optional<ItemRow>& r)
{
    return r ? token(*r) : QStringLiteral("-");
}

// Each conflict as "place base|ours|theirs", "-" for a version that is not there.
QStringList conflictsOf(const MergeResult& merged)
{
    QStringList all;
    for (const rowmerge::Conflict& c : merged.conflicts)
        all << QStringLiteral("%1 %2|%3|%4").arg(c.at).arg(version(c.base), version(c.ours), version(c.theirs));
    return all;
}

// Writes what came in from the other side as "+added -removed ~changed"; one row added by them
// reads "+1 -0 ~0".
QString countsOf(const MergeResult& merged)
{
    const rowmerge::TheirChanges& c = merged.fromTheirs;
    return QStringLiteral("+%1 -%2 ~%3").arg(c.added).arg(c.removed).arg(c.changed);
}

// Every conflict's versions stand where it says, ours first, and in order.
void verifyPlaces(const MergeResult& merged)
{
    // The first index past the previous conflict's kept rows. A later conflict may start there but
    // not before it, so the places rise and never overlap.
    std::size_t after = 0;
    for (const rowmerge::Conflict& c : merged.conflicts) {
        // A row gone on both sides is agreed on, so a conflict must have at least one version left
        // to show.
        QVERIFY(c.ours || c.theirs);
        QVERIFY(c.at >= after);
        // Must come before the lookups below: a failed QVERIFY returns from this helper, so the
        // rows are not indexed past their end.
        QVERIFY(c.at + c.keptRows() <= merged.rows.size());
        if (c.ours)
            QVERIFY(rowmerge::sameItem(merged.rows[c.at], *c.ours));
        // Their version stands right after ours, or at the place itself when we have none. In "A
        // B:2 B:3 C" with the conflict at 1, ours is row 1 and theirs is row 2.
        if (c.theirs)
            QVERIFY(rowmerge::sameItem(merged.rows[c.at + (c.ours ? 1 : 0)], *c.theirs));
        after = c.at + c.keptRows();
    }
}

// Rows "Item0" to "Item<n-1>".
std::vector<ItemRow> numbered(int n)
{
    // The names are all different, so each row of a long list can be told from the others by its
    // token alone.
    std::vector<ItemRow> made;
    for (int i = 0; i < n; ++i)
        made.push_back(row(QStringLiteral("Item%1").arg(i), true));
    return made;
}

// Replaces the whole content of the file. False when it cannot be opened, for example because its
// folder is missing, or when fewer bytes were taken than given. The file is closed on return, so
// its time can be set afterwards.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Sets the modification time in seconds since the epoch. Call it after the content is written,
// since a later write would move the time again.
bool setModified(const QString& path, std::time_t seconds)
{
    QFile f(path);
    // The file has to be open for its time to be set. ReadWrite is used because it keeps the
    // content, where WriteOnly alone would empty it.
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime::fromSecsSinceEpoch(seconds), QFileDevice::FileModificationTime);
}

} // namespace

// Qt Test runs each private slot as a test; one whose name ends in _data fills the table for the
// test of the same name, which then runs once per row and reads the columns with QFETCH.
class TestMerge : public QObject {
    Q_OBJECT

private slots:
    void threeWay_data()
    {
        // Each row streams its values in the order of these columns: the three inputs, the merged
        // rows, the conflicts as conflictsOf() writes them, and the counts as countsOf() writes
        // them.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("merged");
        QTest::addColumn<QStringList>("conflicts");
        QTest::addColumn<QString>("fromTheirs");
        const QStringList none;

        QTest::newRow("nothing changed: a label alone is no change")
            << "A B C" << "A B C" << "A B C" << "A B C" << none << "+0 -0 ~0";
        QTest::newRow("their row added at the start is kept in its place")
            << "A B" << "A B" << "X A B" << "X A B" << none << "+1 -0 ~0";
        QTest::newRow("their row added in the middle is kept in its place")
            << "A B" << "A B" << "A X B" << "A X B" << none << "+1 -0 ~0";
        QTest::newRow("their row added at the end is kept in its place")
            << "A B" << "A B" << "A B X" << "A B X" << none << "+1 -0 ~0";
        // The counts cover only what the other side brought in, so three additions of our own
        // leave them at zero.
        QTest::newRow("our additions at the start, middle and end stay and count not as theirs")
            << "A B" << "X A Y B Z" << "A B" << "X A Y B Z" << none << "+0 -0 ~0";
        QTest::newRow("their removal goes")
            << "A B C" << "A B C" << "A C" << "A C" << none << "+0 -1 ~0";
        QTest::newRow("our removal goes")
            << "A B C" << "A C" << "A B C" << "A C" << none << "+0 -0 ~0";
        QTest::newRow("their change is taken")
            << "A B C" << "A B C" << "A B:2 C" << "A B:2 C" << none << "+0 -0 ~1";
        QTest::newRow("our change stays")
            << "A B C" << "A B:2 C" << "A B C" << "A B:2 C" << none << "+0 -0 ~0";
        QTest::newRow("their check mark is taken")
            << "A B C" << "A B C" << "A B* C" << "A B* C" << none << "+0 -0 ~1";
        // This mark is removed rather than set: the base has B checked and ours does not, so their
        // B* is simply the old state and must not bring the mark back.
        QTest::newRow("our check mark stays")
            << "A B* C" << "A B C" << "A B* C" << "A B C" << none << "+0 -0 ~0";
        QTest::newRow("changes to different rows are both taken")
            << "A B C D" << "A:2 B C D" << "A B C D:3" << "A:2 B C D:3" << none << "+0 -0 ~1";
        QTest::newRow("our change beside their addition")
            << "A B C" << "A B:2 C" << "A B X C" << "A B:2 X C" << none << "+1 -0 ~0";
        QTest::newRow("their change of the row after our addition")
            << "A B" << "A N B" << "A B:2" << "A N B:2" << none << "+0 -0 ~1";
        // One base row stands against two of theirs. B:2 is the same item as B and counts as its
        // change; Y has no counterpart and counts as an addition.
        QTest::newRow("their row replaced by two: a change and an addition")
            << "A B" << "A B" << "A B:2 Y" << "A B:2 Y" << none << "+1 -0 ~1";
        // Nothing is counted here, because the window already has the change and their side brings
        // nothing new to it.
        QTest::newRow("the same change on both sides is taken once")
            << "A B C" << "A B:2 C" << "A B:2 C" << "A B:2 C" << none << "+0 -0 ~0";
        QTest::newRow("the same removal on both sides is no second removal")
            << "A B C D" << "A C D" << "A C D" << "A C D" << none << "+0 -0 ~0";
        QTest::newRow("the same addition on both sides is taken once")
            << "A B" << "A X B" << "A X B" << "A X B" << none << "+0 -0 ~0";
        QTest::newRow("different additions at one place: both, ours first")
            << "A B" << "A X B" << "A P B" << "A X P B" << none << "+1 -0 ~0";
        // Y is in both additions and splits them. Before it come our X and then their P, after it
        // their Q, which gives X P Y Q. Only P and Q count as added.
        QTest::newRow("interleaved additions at one place: a row both added once, the rest in order")
            << "A B" << "A X Y B" << "A P Y Q B" << "A X P Y Q B" << none << "+2 -0 ~0";
        // The conflict's place is the index in the merged rows, not in the base. Their version is
        // kept beside ours but is not counted as a change, as the "~0" shows.
        QTest::newRow("changed on both sides differently: a conflict keeping both")
            << "A B C" << "A B:2 C" << "A B:3 C" << "A B:2 B:3 C" << QStringList{"1 B|B:2|B:3"} << "+0 -0 ~0";
        QTest::newRow("check mark against quantity: a conflict")
            << "A B C" << "A B* C" << "A B:2 C" << "A B* B:2 C" << QStringList{"1 B|B*|B:2"} << "+0 -0 ~0";
        // Our edit outweighs their deletion until someone answers: the row stays, the conflict has
        // no version of theirs, and no removal is counted.
        QTest::newRow("changed by us, deleted by them: a conflict keeping ours")
            << "A B C" << "A B:2 C" << "A C" << "A B:2 C" << QStringList{"1 B|B:2|-"} << "+0 -0 ~0";
        QTest::newRow("deleted by us, changed by them: a conflict keeping theirs")
            << "A B C" << "A C" << "A B:3 C" << "A B:3 C" << QStringList{"1 B|-|B:3"} << "+0 -0 ~0";
        // They have one row, C:3, where the base has B and C. Pairing by position alone would set
        // C:3 against B; pairing by item finds B deleted and C changed, so only B is in conflict
        // with our edit.
        QTest::newRow("their deletion beside their change is not taken for a change of the deleted row")
            << "A B C D" << "A B:2 C D" << "A C:3 D" << "A B:2 C:3 D" << QStringList{"1 B|B:2|-"} << "+0 -0 ~1";
        // X is a different item from B, so it is not offered as their version of B. B:2 against
        // their deletion is the conflict, and X comes in after it as an ordinary addition.
        QTest::newRow("a row replaced by an unrelated one: a deletion and an addition")
            << "A B C" << "A B:2 C" << "A X C" << "A B:2 X C" << QStringList{"1 B|B:2|-"} << "+1 -0 ~0";
        // The first conflict keeps two rows, at 0 and 1, and B follows at 2, so the second
        // conflict is at 3 although C is row 2 in each input.
        QTest::newRow("conflicts at the first and the last row, places counted with the kept rows")
            << "A B C" << "A:1 B C:1" << "A:2 B C:2" << "A:1 A:2 B C:1 C:2"
            << QStringList{"0 A|A:1|A:2", "3 C|C:1|C:2"} << "+0 -0 ~0";
        // Without a base no row can count as removed or changed. Y, which both have, is taken
        // once; X and P stay in that order, ours first.
        QTest::newRow("empty base: both new lists kept, a row both have once")
            << "" << "X Y" << "P Y" << "X P Y" << none << "+1 -0 ~0";
        QTest::newRow("empty base, the same rows: nothing doubled")
            << "" << "A B" << "A B" << "A B" << none << "+0 -0 ~0";
        // The rows are gone by our doing, so their unchanged rows must not refill the list, and no
        // removal of theirs is counted.
        QTest::newRow("we emptied the list, they changed nothing")
            << "A B" << "" << "A B" << "" << none << "+0 -0 ~0";
        QTest::newRow("they emptied the list, we changed nothing")
            << "A B" << "A B" << "" << "" << none << "+0 -2 ~0";
        // Only A counts as removed, since we had left it alone. B:2 stays as a conflict, and with
        // A gone it is row 0.
        QTest::newRow("they emptied the list, we changed a row: that row is a conflict")
            << "A B" << "A B:2" << "" << "B:2" << QStringList{"0 B|B:2|-"} << "+0 -1 ~0";
        QTest::newRow("empty everywhere") << "" << "" << "" << "" << none << "+0 -0 ~0";
        QTest::newRow("two Milk rows: our third stays")
            << "Milk Milk" << "Milk Milk Milk" << "Milk Milk" << "Milk Milk Milk" << none << "+0 -0 ~0";
        QTest::newRow("two Milk rows: their removal of one leaves one")
            << "Milk Milk Bread" << "Milk Milk Bread" << "Milk Bread" << "Milk Bread" << none << "+0 -1 ~0";
        // One removal on each side counts as the same removal. Applying both would leave no Milk
        // at all.
        QTest::newRow("two Milk rows: both removed one, one stays")
            << "Milk Milk" << "Milk" << "Milk" << "Milk" << none << "+0 -0 ~0";
        QTest::newRow("two Milk rows: their check of one")
            << "Milk Milk" << "Milk Milk" << "Milk* Milk" << "Milk* Milk" << none << "+0 -0 ~1";
        // Equal items are told apart by their position: we changed the first and they checked the
        // second, so the two edits meet on different rows and do not conflict.
        QTest::newRow("two Milk rows: each side changed a different one")
            << "Milk Milk" << "Milk:2 Milk" << "Milk Milk*" << "Milk:2 Milk*" << none << "+0 -0 ~1";
    }
    void threeWay()
    {
        QFETCH(QString, base);
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(QString, merged);
        QFETCH(QStringList, conflicts);
        QFETCH(QString, fromTheirs);
        // Only our rows are built as the window's, so each case also runs over the difference in
        // labels between the window and a file.
        const MergeResult result = rowmerge::mergeRows(rows(base), rows(ours, false), rows(theirs));
        QCOMPARE(tokens(result.rows), merged);
        QCOMPARE(conflictsOf(result), conflicts);
        QCOMPARE(countsOf(result), fromTheirs);
        // A merge is clean exactly when it has no conflicts; additions, removals and changes taken
        // from their side do not make it otherwise.
        QCOMPARE(result.clean(), conflicts.isEmpty());
        verifyPlaces(result);
        // Keeping both versions of every conflict is what the merge shows.
        QCOMPARE(tokens(rowmerge::resolve(result, {})), merged);
    }

    // A row changed on both sides, one we changed and they deleted, one we deleted and they
    // changed.
    void resolutions_data()
    {
        // The answers travel through the table as plain ints and are turned back into Resolution
        // values in the test.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("rows");
        const int both = int(Resolution::KeepBoth);
        const int ours = int(Resolution::TakeOurs);
        const int theirs = int(Resolution::TakeTheirs);
        QTest::newRow("no answer keeps both versions of each") << QList<int>{} << "A B:2 B:3 C:2 D:3 E";
        QTest::newRow("both kept, answered") << QList<int>{both, both, both} << "A B:2 B:3 C:2 D:3 E";
        // For D ours is the deletion, so taking ours drops D:3 from the rows. For C ours is the
        // edit, so C:2 stays.
        QTest::newRow("ours: their deleted row stays, our deleted row goes")
            << QList<int>{ours, ours, ours} << "A B:2 C:2 E";
        QTest::newRow("theirs: our deleted row comes back, their deleted row goes")
            << QList<int>{theirs, theirs, theirs} << "A B:3 D:3 E";
        // B takes theirs, C takes ours, and D keeps both. D has only their version, so keeping
        // both means D:3 stays.
        QTest::newRow("answers apply to their own conflicts, in order")
            << QList<int>{theirs, ours, both} << "A B:3 C:2 D:3 E";
        // A list of answers may be shorter than the conflicts: only B is settled here, while C:2
        // and D:3 stay as the merge left them.
        QTest::newRow("conflicts without an answer keep both") << QList<int>{ours} << "A B:2 C:2 D:3 E";
        QTest::newRow("answers beyond the conflicts are ignored")
            << QList<int>{ours, ours, ours, theirs} << "A B:2 C:2 E";
    }
    void resolutions()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QString, rows);
        // The leading colons are needed: the fetched column is also named rows and hides the
        // helper function inside this test.
        const MergeResult result =
            rowmerge::mergeRows(::rows("A B C D E"), ::rows("A B:2 C:2 E", false), ::rows("A B:3 D:3 E"));
        // Fixes the order the answers refer to before any is given. The merged rows are "A B:2 B:3
        // C:2 D:3 E", which puts the conflicts at 1, 3 and 4.
        QCOMPARE(conflictsOf(result), (QStringList{"1 B|B:2|B:3", "3 C|C:2|-", "4 D|-|D:3"}));
        std::vector<Resolution> given;
        for (const int a : answers)
            given.push_back(Resolution(a));
        QCOMPARE(tokens(rowmerge::resolve(result, given)), rows);
    }

    // Scattered changes over a long list, ours shifting every row after its additions: the
    // merge is as exact as on a short list, with no conflict made by rows paired out of line.
    void longListMergesRowByRow()
    {
        const std::vector<ItemRow> base = numbered(5000);
        std::vector<ItemRow> ours;
        std::vector<ItemRow> theirs;
        std::vector<ItemRow> expected;
        std::size_t changedByThem = 0;
        for (int i = 0; i < 5000; ++i) {
            const QString name = QStringLiteral("Item%1").arg(i);
            // We change every seventh row and they every tenth, so both change every seventieth, 0
            // included.
            const bool mine = i % 7 == 0;
            const bool other = i % 10 == 0;
            // Rows 50, 150 and so on up to 4950 get a new row of ours in front. These 50 additions
            // push our list further and further out of step with the base.
            if (i % 100 == 50) {
                ours.push_back(row(QStringLiteral("New%1").arg(i), false));
                expected.push_back(ours.back());
            }
            ours.push_back(mine ? row(name + QStringLiteral(":7"), false) : base[std::size_t(i)]);
            // Where both sides change a row, theirs gets our ":7" as well, so the two edits agree
            // and no conflict may come of it. Elsewhere their edit is ":10".
            theirs.push_back(other ? row(name + (mine ? QStringLiteral(":7") : QStringLiteral(":10")), true)
                                   : base[std::size_t(i)]);
            // Where we changed the row, ours is right even if they did too, since both are then
            // equal. Otherwise theirs holds either their change or the untouched base row.
            expected.push_back(mine ? ours.back() : theirs.back());
            // Rows changed alike by both do not count as theirs: of the 500 rows they change, 72
            // are also ours, which leaves 428.
            changedByThem += other && !mine ? 1 : 0;
        }
        theirs.push_back(row(QStringLiteral("Last"), true));
        expected.push_back(theirs.back());
        const MergeResult result = rowmerge::mergeRows(base, ours, theirs);
        QCOMPARE(conflictsOf(result), QStringList());
        QCOMPARE(tokens(result.rows), tokens(expected));
        QCOMPARE(result.fromTheirs, (rowmerge::TheirChanges{1, 0, changedByThem}));
    }

    // A window that turned a long list round (a sort) against a file that changed one row
    // and added one: beyond what a row-by-row diff may cost, the merge is coarser but loses
    // nothing of either side.
    void reorderedLongListLosesNothing()
    {
        const std::vector<ItemRow> base = numbered(3000);
        // The same rows from last to first. No text is changed, so whatever differs from the base
        // on our side is order alone.
        const std::vector<ItemRow> ours(base.rbegin(), base.rend());
        std::vector<ItemRow> theirs = base;
        theirs[5] = row(QStringLiteral("Item5:9"), true);
        theirs.push_back(row(QStringLiteral("Added"), true));
        const MergeResult result = rowmerge::mergeRows(base, ours, theirs);
        // How many conflicts the coarser merge reports is left open here; their places must still
        // be in order and within the rows.
        verifyPlaces(result);
        const QStringList merged = tokens(result.rows).split(QLatin1Char(' '));
        // Looks for our rows anywhere in the result, as their order is not what this test settles.
        // Our plain Item5 has to be there too, beside their changed one.
        for (const ItemRow& r : ours)
            QVERIFY2(merged.contains(token(r)), qPrintable(token(r)));
        QVERIFY(merged.contains(QStringLiteral("Item5:9")));
        QVERIFY(merged.contains(QStringLiteral("Added")));
        // Our 3000 rows plus Item5:9 and Added are 3002 different tokens. All of them were found
        // above, so this exact size also proves that no row was doubled.
        QCOMPARE(merged.size(), qsizetype(3000 + 2));
    }

    void twoWay_data()
    {
        // There is no base column: a conflict copy comes without a common earlier state, so each
        // conflict below has "-" as its base. Only additions are counted.
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("merged");
        QTest::addColumn<QStringList>("conflicts");
        QTest::addColumn<int>("added");
        const QStringList none;
        QTest::newRow("the same rows: nothing doubled") << "A B C" << "A B C" << "A B C" << none << 0;
        QTest::newRow("the copy's row at the start is added in its place") << "A B" << "X A B" << "X A B" << none << 1;
        QTest::newRow("the copy's row in the middle is added in its place") << "A B" << "A X B" << "A X B" << none << 1;
        QTest::newRow("the copy's row at the end is added in its place") << "A B" << "A B X" << "A B X" << none << 1;
        // Without a base, a row the copy lacks may be new here or deleted there. It is kept, so
        // the merge takes nothing away.
        QTest::newRow("our rows the copy lacks stay") << "A X B Y" << "A B" << "A X B Y" << none << 0;
        QTest::newRow("a row that differs is a conflict")
            << "A B:2 C" << "A B:3 C" << "A B:2 B:3 C" << QStringList{"1 -|B:2|B:3"} << 0;
        QTest::newRow("a check mark that differs is a conflict")
            << "A B C" << "A B* C" << "A B B* C" << QStringList{"1 -|B|B*"} << 0;
        // Between A and B stand X on our side and Y Z in the copy. X pairs with Y as a conflict
        // although the items differ, and Z, left without a partner, is the one addition.
        QTest::newRow("rows that differ pair in order, the copy's extra row added")
            << "A X B" << "A Y Z B" << "A X Y Z B" << QStringList{"1 -|X|Y"} << 1;
        // The mirror case: X pairs with Z, and our Y follows their version. Nothing is counted as
        // added, because Z belongs to the conflict.
        QTest::newRow("rows that differ pair in order, our extra row stays")
            << "A X Y B" << "A Z B" << "A X Z Y B" << QStringList{"1 -|X|Z"} << 0;
        QTest::newRow("two places that differ, places counted with the kept rows")
            << "A:1 B C:1" << "A:2 B C:2" << "A:1 A:2 B C:1 C:2" << QStringList{"0 -|A:1|A:2", "3 -|C:1|C:2"} << 0;
        QTest::newRow("an empty window takes the whole copy") << "" << "A B" << "A B" << none << 2;
        QTest::newRow("an empty copy takes nothing away") << "A B" << "" << "A B" << none << 0;
        // Equal rows are matched one to one: the copy's single Milk uses up one of ours, and the
        // other is kept like any row the copy lacks.
        QTest::newRow("two Milk rows against one: both stay") << "Milk Milk" << "Milk" << "Milk Milk" << none << 0;
        QTest::newRow("one Milk row against two: the second is added")
            << "Milk" << "Milk Milk" << "Milk Milk" << none << 1;
    }
    void twoWay()
    {
        QFETCH(QString, ours);
        QFETCH(QString, copy);
        QFETCH(QString, merged);
        QFETCH(QStringList, conflicts);
        QFETCH(int, added);
        const MergeResult result = rowmerge::mergeCopy(rows(ours, false), rows(copy));
        QCOMPARE(tokens(result.rows), merged);
        QCOMPARE(conflictsOf(result), conflicts);
        // A row that differs from the copy's is reported as a conflict, not as a change, so the
        // removed and changed counts must be zero in each case.
        QCOMPARE(result.fromTheirs, (rowmerge::TheirChanges{std::size_t(added), 0, 0}));
        verifyPlaces(result);
        // Taking our side of every conflict leaves our rows with the copy's additions.
        std::vector<Resolution> ourSide(result.conflicts.size(), Resolution::TakeOurs);
        // For "A X B" against "A Y Z B" the merge shows A X Y Z B. Taking ours drops Y and leaves
        // four rows, our three and the added Z.
        const std::vector<ItemRow> kept = rowmerge::resolve(result, ourSide);
        QCOMPARE(kept.size(), rows(ours).size() + std::size_t(added));
    }

    // What each name reads as: "tool made by", nothing for a name that is no conflict copy.
    void copyNames_data()
    {
        // The reading is the tool, the time in ISO form and the maker, parted by blanks. An empty
        // reading means the name must be refused.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("reading");
        const QString p = QStringLiteral("Pantrio.xml");
        QTest::newRow("Syncthing") << p << "Pantrio.sync-conflict-20270104-101010-ABCDEF7.xml"
                                   << "Syncthing 2027-01-04T10:10:10 ABCDEF7";
        QTest::newRow("Syncthing, a device id with digits") << p << "Pantrio.sync-conflict-20271231-235959-2B3C4D5.xml"
                                                            << "Syncthing 2027-12-31T23:59:59 2B3C4D5";
        // This form names no maker, so the reading ends in the blank that parts the time from an
        // empty text. Trimming it would fail the comparison.
        QTest::newRow("Nextcloud") << p << "Pantrio (conflicted copy 2027-01-04 101010).xml"
                                   << "Nextcloud 2027-01-04T10:10:10 ";
        // The name carries a day without a time, which reads as midnight.
        QTest::newRow("Dropbox") << p << "Pantrio (Sam's conflicted copy 2027-01-04).xml"
                                 << "Dropbox 2027-01-04T00:00:00 Sam";
        // The number that tells copies of one day apart is accepted, inside the parenthesis or
        // after it, but is not part of the reading.
        QTest::newRow("Dropbox, a second copy that day") << p << "Pantrio (Sam's conflicted copy 2027-01-04 (1)).xml"
                                                         << "Dropbox 2027-01-04T00:00:00 Sam";
        QTest::newRow("Dropbox, numbered after the parenthesis")
            << p << "Pantrio (Sam's conflicted copy 2027-01-04) (2).xml" << "Dropbox 2027-01-04T00:00:00 Sam";
        // The owner runs up to the apostrophe that belongs to "'s conflicted copy"; stopping at
        // the first apostrophe would cut the name short.
        QTest::newRow("Dropbox, an owner with blanks and an apostrophe")
            << p << "Pantrio (Sam O'Neill's conflicted copy 2027-01-04).xml"
            << "Dropbox 2027-01-04T00:00:00 Sam O'Neill";
        QTest::newRow("Dropbox, a typographic apostrophe")
            << p << QString::fromUtf8("Pantrio (Zoë\u2019s conflicted copy 2027-01-04).xml")
            << QString::fromUtf8("Dropbox 2027-01-04T00:00:00 Zoë");
        QTest::newRow("a name with blanks and dots")
            << "Week 3.v2 list.xml" << "Week 3.v2 list.sync-conflict-20270104-101010-ABCDEF7.xml"
            << "Syncthing 2027-01-04T10:10:10 ABCDEF7";
        QTest::newRow("non-ASCII letters")
            << QString::fromUtf8("Épicerie à Noël.xml")
            << QString::fromUtf8("Épicerie à Noël (conflicted copy 2027-01-04 101010).xml")
            << "Nextcloud 2027-01-04T10:10:10 ";
        // The same letters, written as a base letter and a combining accent, as some file systems
        // store them. The two names differ code by code, so they match only when compared in one
        // normal form.
        QTest::newRow("non-ASCII letters, decomposed by the machine that made the copy")
            << QString::fromUtf8("Épicerie à Noël.xml")
            << QString::fromUtf8("E\u0301picerie a\u0300 Noe\u0308l.sync-conflict-20270104-101010-ABCDEF7.xml")
            << "Syncthing 2027-01-04T10:10:10 ABCDEF7";
        QTest::newRow("a list without an extension")
            << "Pantrio" << "Pantrio.sync-conflict-20270104-101010-ABCDEF7" << "Syncthing 2027-01-04T10:10:10 ABCDEF7";
        QTest::newRow("an upper-case extension as the list's")
            << "Pantrio.XML" << "Pantrio (Sam's conflicted copy 2027-01-04).XML" << "Dropbox 2027-01-04T00:00:00 Sam";

        // From here on the names must be refused. Many are one detail away from an accepted form,
        // so loosening a pattern shows up here.
        QTest::newRow("the list itself") << p << p << "";
        QTest::newRow("a backup of the list") << p << "Pantrio.xml.bak" << "";
        QTest::newRow("another list's copy, sharing the start of the name")
            << p << "Pantrio2.sync-conflict-20270104-101010-ABCDEF7.xml" << "";
        QTest::newRow("another list's copy, the list's name and more")
            << p << "Pantrio Old (conflicted copy 2027-01-04 101010).xml" << "";
        // What stands before the copy's mark is "Pantrio (old)", so the copy belongs to that list
        // and not to Pantrio.
        QTest::newRow("a copy of a list with a parenthesis in its name")
            << p << "Pantrio (old) (Sam's conflicted copy 2027-01-04).xml" << "";
        QTest::newRow("a shorter list name is no stem of a longer one")
            << "Pan.xml" << "Pantrio.sync-conflict-20270104-101010-ABCDEF7.xml" << "";
        QTest::newRow("another extension") << p << "Pantrio.sync-conflict-20270104-101010-ABCDEF7.txt" << "";
        // Letter case counts in the extension and in the name: the upper-case extension accepted
        // above matched only because the list had the same one.
        QTest::newRow("an extension in other letter case")
            << p << "Pantrio.sync-conflict-20270104-101010-ABCDEF7.XML" << "";
        QTest::newRow("the list's name in other letter case")
            << p << "pantrio.sync-conflict-20270104-101010-ABCDEF7.xml" << "";
        QTest::newRow("a temporary file after the copy")
            << p << "Pantrio (conflicted copy 2027-01-04 101010).xml.tmp" << "";
        QTest::newRow("Syncthing, a short date") << p << "Pantrio.sync-conflict-2027014-101010-ABCDEF7.xml" << "";
        QTest::newRow("Syncthing, a short time") << p << "Pantrio.sync-conflict-20270104-10101-ABCDEF7.xml" << "";
        // The digits have the right shape but name month 13, so counting digits is not enough; the
        // date has to exist.
        QTest::newRow("Syncthing, no such month") << p << "Pantrio.sync-conflict-20271304-101010-ABCDEF7.xml" << "";
        QTest::newRow("Syncthing, no such hour") << p << "Pantrio.sync-conflict-20270104-246000-ABCDEF7.xml" << "";
        QTest::newRow("Syncthing, a lower-case device id")
            << p << "Pantrio.sync-conflict-20270104-101010-abcdef7.xml" << "";
        // The accepted ids have seven characters; this one has six and the next has eight.
        QTest::newRow("Syncthing, a device id too short")
            << p << "Pantrio.sync-conflict-20270104-101010-ABCDEF.xml" << "";
        QTest::newRow("Syncthing, a device id too long")
            << p << "Pantrio.sync-conflict-20270104-101010-ABCDEF78.xml" << "";
        // These are Arabic-Indic digits spelling the same date. A check for any Unicode digit
        // would let them through, so only 0 to 9 may count.
        QTest::newRow("Syncthing, digits of another script")
            << p
            << QString::fromUtf8("Pantrio.sync-conflict-\u0662\u0660\u0662\u0667\u0660\u0661\u0660\u0664"
                                 "-101010-ABCDEF7.xml")
            << "";
        QTest::newRow("Nextcloud, a date without leading zeros")
            << p << "Pantrio (conflicted copy 2027-1-4 101010).xml" << "";
        QTest::newRow("Nextcloud, a time with colons")
            << p << "Pantrio (conflicted copy 2027-01-04 10:10:10).xml" << "";
        // Without an owner the time is required: this name has neither, so it fits none of the
        // accepted forms.
        QTest::newRow("Nextcloud, no time") << p << "Pantrio (conflicted copy 2027-01-04).xml" << "";
        QTest::newRow("Dropbox, a day-first date") << p << "Pantrio (Sam's conflicted copy 04-01-2027).xml" << "";
        QTest::newRow("Dropbox, no owner") << p << "Pantrio ('s conflicted copy 2027-01-04).xml" << "";
        QTest::newRow("Dropbox, a blank owner") << p << "Pantrio (  's conflicted copy 2027-01-04).xml" << "";
        // The pattern fits, but February has no 30th day, so the calendar check has to refuse it.
        QTest::newRow("Dropbox, no such day") << p << "Pantrio (Sam's conflicted copy 2027-02-30).xml" << "";
    }
    void copyNames()
    {
        QFETCH(QString, list);
        QFETCH(QString, candidate);
        QFETCH(QString, reading);
        const std::optional<conflictcopies::CopyName> name = conflictcopies::parseCopyName(list, candidate);
        // The yes-or-no question must agree with the full reading for each name, accepted or
        // refused.
        QCOMPARE(conflictcopies::isConflictCopyOf(list, candidate), !reading.isEmpty());
        QString read;
        if (name) {
            // Indexed by the value of the tool enumeration, so the names must stand in its order;
            // a tool added there needs its name here.
            static const char* const tools[] = {"Syncthing", "Nextcloud", "Dropbox"};
            // The expected times end without a "Z" or an offset, which is how Qt writes a local
            // time, so the time in the name is read as local.
            read = QStringLiteral("%1 %2 %3")
                       .arg(QLatin1String(tools[int(name->tool)]), name->made.toString(Qt::ISODate), name->by);
        }
        // For a refused name the text was never set; Qt compares a null string equal to an empty
        // one, so it matches the empty reading.
        QCOMPARE(read, reading);
    }

    // The copies beside a list: newest first, regular files only (links: tst_merge_posix.cpp).
    void copiesBesideTheList()
    {
        // Made in the working folder and failing if it is there already, so the test needs a
        // working folder without leftovers of an earlier run.
        QVERIFY(QDir().mkdir(QStringLiteral("shared")));
        const QString list = QStringLiteral("shared/Pantrio.xml");
        QVERIFY(writeBytes(list, "the list"));
        // The time is set only once the content is written; either step failing makes the whole
        // call false.
        const auto copy = [](const QString& name, std::time_t modified) {
            const QString path = QStringLiteral("shared/") + name;
            return writeBytes(path, "a copy") && setModified(path, modified);
        };
        // This copy and the next have the same, oldest modification time, yet they must come
        // first: the time in the name decides before the file's own.
        QVERIFY(copy(QStringLiteral("Pantrio.sync-conflict-20270104-101010-ABCDEF7.xml"), 1000));
        QVERIFY(copy(QStringLiteral("Pantrio (conflicted copy 2027-01-05 090000).xml"), 1000));
        // The same day in the name: the one modified later first.
        QVERIFY(copy(QStringLiteral("Pantrio (Sam's conflicted copy 2027-01-04).xml"), 2000));
        QVERIFY(copy(QStringLiteral("Pantrio (Sam's conflicted copy 2027-01-04) (1).xml"), 3000));
        // Neither this backup nor the next file is a copy of this list. The next is dated 10
        // January, so it would head the result if it were taken for one.
        QVERIFY(copy(QStringLiteral("Pantrio.xml.bak"), 1000));
        QVERIFY(copy(QStringLiteral("Pantrio2.sync-conflict-20270110-101010-ABCDEF7.xml"), 1000));
        // A folder with a well-formed copy name. Its date, 7 January, would put it first, so it
        // shows that the name alone is not enough.
        QVERIFY(QDir().mkdir(QStringLiteral("shared/Pantrio.sync-conflict-20270107-101010-FOLDER1.xml")));

        QStringList found;
        for (const conflictcopies::ConflictCopy& c : conflictcopies::conflictCopiesOf(list)) {
            found << c.path;
            // The stamp handed out with each copy must equal one taken afresh from the same path,
            // as the files have not changed since.
            QCOMPARE(c.stamp, platform::stampOf(c.path));
        }
        // The paths keep the list's relative folder. The copies with only a day in the name count
        // as midnight, so they follow the one made at 10:10:10 that day; between the two, the file
        // modified at 3000 precedes the one at 2000.
        QCOMPARE(found, (QStringList{"shared/Pantrio (conflicted copy 2027-01-05 090000).xml",
                                     "shared/Pantrio.sync-conflict-20270104-101010-ABCDEF7.xml",
                                     "shared/Pantrio (Sam's conflicted copy 2027-01-04) (1).xml",
                                     "shared/Pantrio (Sam's conflicted copy 2027-01-04).xml"}));
        // A folder that does not exist gives an empty result, not a failure.
        QVERIFY(conflictcopies::conflictCopiesOf(QStringLiteral("missing/Pantrio.xml")).empty());
    }
};

// Runs the tests with a core application only, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMerge)
#include "tst_merge.moc"
