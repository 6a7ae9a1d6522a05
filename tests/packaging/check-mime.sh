#!/usr/bin/env bash
# The type of list files: the shared-MIME-info package must build a MIME database without
# complaint, the desktop entry must offer the program for that type, and a desktop that
# reads the database (GIO, as GNOME's file manager and xdg-mime use it) must tell lists
# from other XML files by their contents. Exit code 77 (skipped) without
# update-mime-database; the GIO check runs where gio is installed.
#   check-mime.sh SOURCE_DIR
set -euo pipefail
src=$1
command -v update-mime-database >/dev/null || { echo "skipped: update-mime-database is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

package=$src/desktop/shopping-list-mime.xml
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$package")
[ "$type" = "application/x-shopping-list+xml" ] || fail "type: $type"

# A database of the package alone builds without warnings and holds its rules.
mkdir -p "$work/data/mime/packages"
cp "$package" "$work/data/mime/packages/shopping-list.xml"
# Run as the desktop would see it, so that it does not warn of a folder nobody reads.
warnings=$(XDG_DATA_HOME=$work/data update-mime-database "$work/data/mime" 2>&1) ||
  fail "update-mime-database: $warnings"
[ -z "$warnings" ] || fail "update-mime-database: $warnings"
grep -qx "$type application/xml" "$work/data/mime/subclasses" || fail "not a sub-class of application/xml"
grep -q "ShoppingList $type" "$work/data/mime/XMLnamespaces" || fail "no root element rule"

# The desktop entry opens that type, with the file on the command line.
entry=$src/desktop/shopping-list.desktop
grep -qx "MimeType=$type;" "$entry" || fail "desktop entry lacks MimeType=$type;"
grep -qx "Exec=shopping-list %f" "$entry" || fail "desktop entry's Exec= does not take %f"

command -v gio >/dev/null || { echo "OK (gio is missing: contents not checked)"; exit 0; }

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

typeOf() {
  XDG_DATA_HOME=$work/data XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$1" |
    sed -n 's/^ *standard::content-type: //p'
}
for list in week.xml "empty list.xml" "cut short.xml" "no extension" bare.xml "long head.xml"; do
  got=$(typeOf "$files/$list")
  [ "$got" = "$type" ] || fail "$list: $got"
done
for other in recipe.xml mentions.xml; do
  got=$(typeOf "$files/$other")
  [ "$got" = application/xml ] || fail "$other: $got"
done
echo "OK: $type"
