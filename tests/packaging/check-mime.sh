#!/usr/bin/env bash
# The type of list files: the shared-MIME-info package must build a MIME database without
# complaint, the desktop entry must offer the program for that type, and the desktops that
# read the database (Qt, as KDE's file manager does, and GIO, as GNOME's and xdg-mime do)
# must tell lists from other XML files by their contents. Exit code 77 (skipped) without
# update-mime-database; the GIO check runs where gio is installed.
#   check-mime.sh SOURCE_DIR QT_MIME_TOOL
set -euo pipefail
src=$1 qt_tool=$2
command -v update-mime-database >/dev/null || { echo "skipped: update-mime-database is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

package=$src/desktop/shopping-list-mime.xml
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$package")
[ "$type" = "application/x-shopping-list+xml" ] || fail "type: $type"

# The system's database with the package in it, as installing the package makes it: it
# builds without warnings and holds the package's rules. (A database of its own in the
# user's folder would override the system's types rather than join them.)
mkdir -p "$work/data/mime/packages" "$work/home"
cp /usr/share/mime/packages/freedesktop.org.xml "$package" "$work/data/mime/packages/"
export XDG_DATA_DIRS=$work/data XDG_DATA_HOME=$work/home
warnings=$(update-mime-database "$work/data/mime" 2>&1) || fail "update-mime-database: $warnings"
[ -z "$warnings" ] || fail "update-mime-database: $warnings"
grep -qx "$type application/xml" "$work/data/mime/subclasses" || fail "not a sub-class of application/xml"
grep -q "ShoppingList $type" "$work/data/mime/XMLnamespaces" || fail "no root element rule"

# The desktop entry opens that type, with the file on the command line.
entry=$src/desktop/shopping-list.desktop
grep -qx "MimeType=$type;" "$entry" || fail "desktop entry lacks MimeType=$type;"
grep -qx "Exec=shopping-list %f" "$entry" || fail "desktop entry's Exec= does not take %f"

# Files as the program writes them (CR LF lines), and what else a folder holds.
head=$'<?xml version=\'1.0\' encoding=\'UTF-8\'?>\r\n<!DOCTYPE ShoppingList [\r\n'
head+=$'  <!ELEMENT ShoppingList (Purchase*)>\r\n'
head+=$'  <!ELEMENT Purchase (Selected,Qty,Item,Price,Amount,Store,Aisle,Notes)>\r\n'
for element in 'Selected ' 'Qty      ' 'Item     ' 'Price    ' 'Amount   ' 'Store    ' 'Aisle    ' 'Notes    '; do
  head+="  <!ELEMENT $element(#PCDATA)>"$'\r\n'
done
head+=$']>\r\n<ShoppingList>'
purchase=$'\r\n <Purchase>\r\n <Selected>YES</Selected>\r\n <Qty>2</Qty>\r\n <Item>Tea</Item>'
purchase+=$'\r\n <Price>1.50</Price>\r\n <Amount>3.00</Amount>\r\n <Store>Market</Store>'
purchase+=$'\r\n <Aisle>1</Aisle>\r\n <Notes></Notes>\r\n </Purchase>'
files=$work/files
mkdir -p "$files"
printf '%s' "$head$purchase"$'\r\n</ShoppingList>' >"$files/week.xml"
printf '%s' "$head"$'\r\n</ShoppingList>' >"$files/empty list.xml"
printf '%s' "$head$purchase" | head -c 700 >"$files/cut short.xml"
printf '%s' "$head$purchase"$'\r\n</ShoppingList>' >"$files/no extension"
# A list edited by hand whose root element comes late: the document type tells.
long_head=${head/]>/  <!-- $(printf 'x%.0s' {1..1200}) -->$'\r\n'']>'}
printf '%s' "$long_head$purchase"$'\r\n</ShoppingList>' >"$files/long head.xml"
printf '<ShoppingList>\n <Purchase><Item>Tea</Item></Purchase>\n</ShoppingList>\n' >"$files/bare.xml"
printf '<?xml version="1.0"?>\n<recipe><step>Boil</step></recipe>\n' >"$files/recipe.xml"
printf '<?xml version="1.0"?>\n<!-- ShoppingList -->\n<notes/>\n' >"$files/mentions.xml"

lists=(week.xml "empty list.xml" "cut short.xml" "no extension" bare.xml "long head.xml")
others=(recipe.xml mentions.xml)
expect() { # READER TYPE-OF-FUNCTION
  for list in "${lists[@]}"; do
    got=$("$2" "$files/$list")
    [ "$got" = "$type" ] || fail "$1: $list: $got"
  done
  for other in "${others[@]}"; do
    got=$("$2" "$files/$other")
    [ "$got" = application/xml ] || fail "$1: $other: $got"
  done
}
qtType() { "$qt_tool" "$1"; }
expect Qt qtType
checked=Qt
if command -v gio >/dev/null; then
  gioType() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
  expect GIO gioType
  checked+=" and GIO"
fi
echo "OK: $type, as $checked read it"
