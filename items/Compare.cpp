#include "items/Compare.h"

#include "platform/Locale.h"

namespace {
QString toQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString trimmedUpper(const std::string& s)
{
    const QString q = toQ(s);
    qsizetype b = 0;
    qsizetype e = q.size();
    while (b < e && q.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && q.at(e - 1).unicode() <= 0x20)
        --e;
    return platform::Locale::current().toUpper(q.mid(b, e - b));
}
} // namespace

int ColumnCompareRows(const ItemRow& a, const ItemRow& b, int column, bool ascending)
{
    if (column == 0) {
        if (a.Checked == b.Checked)
            return 0;
        return a.Checked ? -1 : 1;
    }
    const QString s = toQ(a.cell(column - 1));
    const QString t = toQ(b.cell(column - 1));
    const platform::Locale& loc = platform::Locale::current();
    return ascending ? loc.compare(s, t) : loc.compare(t, s);
}

QString ShopOrderKey(const ItemRow& row) { return trimmedUpper(row.cell(CellStore)) + trimmedUpper(row.cell(CellAisle)); }

int ShopOrderCompareRows(const ItemRow& a, const ItemRow& b, bool ascending)
{
    const QString ka = ShopOrderKey(a);
    const QString kb = ShopOrderKey(b);
    const platform::Locale& loc = platform::Locale::current();
    return ascending ? loc.compare(ka, kb) : loc.compare(kb, ka);
}
