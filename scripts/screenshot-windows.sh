#!/usr/bin/env bash
# Screenshots of the Windows program under Wine, with Qt's windows platform on a virtual
# display: the main window with a list, the item dialog, the report page, the About box and
# the first page of a report printed to PDF (rendered with pdftoppm).
#   scripts/screenshot-windows.sh [BUILD [OUTPUT_FOLDER]]   (default: build-windows docs)
# BUILD must hold the program folder and the test programs (`make windows`, then
# `cmake --build build-windows --target test_windowsprint`). Wine draws the windows' frames
# itself, as Windows does, since no window manager runs; its own fonts (fonts-wine) stand in
# for the Windows ones, at the 9-point size of Windows 10 and 11.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build-windows}")
out=$(realpath -m "${2:-$here/docs}")
program="$build/package/Shopping List Manager"
[ -f "$program/shopping-list.exe" ] || { echo "screenshot-windows: no $program (make windows)" >&2; exit 1; }
printtest="$build/tests/gui/test_windowsprint.exe"
[ -f "$printtest" ] || { echo "screenshot-windows: no $printtest" >&2; exit 1; }
mkdir -p "$out"

work="$build/screenshots"
rm -rf "$work"
mkdir -p "$work/list"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH QT_QPA_PLATFORM
for v in $(compgen -e | grep '^WINEQT_' || true); do unset "$v"; done

display=":$((220 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=""
stop() {
  [ -z "$app" ] || kill "$app" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap stop EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

wine wineboot -i >/dev/null 2>&1
# Debian's Wine does not find the fonts of fonts-wine (Tahoma, Marlett for the caption
# buttons) where they are installed; in the prefix's Fonts folder it does.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
# The user interface's fonts at 9 points (12 pixels), as on Windows 10 and 11, instead of
# Wine's 8 (at which Wine also drops narrow letters of a smaller size that Qt draws with GDI).
metrics='HKCU\Control Panel\Desktop\WindowMetrics'
for v in MessageFont MenuFont StatusFont IconFont SmCaptionFont; do
  font=$(wine reg query "$metrics" /v "$v" 2>/dev/null | tr -d '\r' | awk -v v="$v" '$1 == v {print $3}')
  [ -n "$font" ] && wine reg add "$metrics" /v "$v" /t REG_BINARY /d "F4${font:2}" /f >/dev/null 2>&1
done
wineserver -w

# The list of the Linux screenshots.
python3 - "$here/tests/data/golden.xml" "$work/list/Pantrio.xml" <<'EOF'
import sys
rows = [("YES", "3", "Olives", "0.99", "Deli", "1", ""), ("NO", "1", "Coffee beans", "12.00", "Deli", "2", ""),
        ("YES", "2", "Milk", "1.25", "Market", "3", "low fat"), ("YES", "1", "Bread", "2.10", "Market", "7", ""),
        ("NO", "6", "Eggs", "0.35", "Farm Stand", "", "free range"),
        ("YES", "1", "Crème fraîche", "1,250.00", "Market", "4", "")]
golden = open(sys.argv[1], "rb").read().decode()
text = golden[:golden.index("<ShoppingList>")] + "<ShoppingList>\r\n"
for sel, qty, item, price, store, aisle, notes in rows:
    amount = float(price.replace(",", "")) * int(qty)
    text += (f" <Purchase>\r\n <Selected>{sel}</Selected>\r\n <Qty>{qty}</Qty>\r\n <Item>{item}</Item>\r\n"
             f" <Price>{price}</Price>\r\n <Amount>{amount:,.2f}</Amount>\r\n <Store>{store}</Store>\r\n"
             f" <Aisle>{aisle}</Aisle>\r\n <Notes>{notes}</Notes>\r\n </Purchase>\r\n")
open(sys.argv[2], "wb").write((text + "</ShoppingList>\r\n").encode())
EOF

# The window whose caption starts with $1, once it is there.
find_window() {
  local found=""
  for _ in $(seq 300); do
    found=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "screenshot-windows: no window '$1'" >&2; exit 1; }
  echo "$found"
}
# Clicks at x y inside window $1, $4 times (once by default).
click_in() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click --repeat "${4:-1}" 1
}
shoot() { sleep 1.5; import -window "$1" "$out/$2"; echo "$out/$2"; }
# A click on its caption makes a window the active one, once it has settled.
activate() {
  sleep 2
  click_in "$1" 300 8
}

(cd "$work/list" && exec wine "$program/shopping-list.exe") &
app=$!
main=$(find_window "Shopping List Manager")
activate "$main"
shoot "$main" windows-main.png

# The item dialog of Milk, opened with a double click on its description.
click_in "$main" 90 126 2
dialog=$(find_window "Edit")
click_in "$dialog" 200 8
shoot "$dialog" windows-item-dialog.png
eval "$(xdotool getwindowgeometry --shell "$dialog")"
click_in "$dialog" $((WIDTH - 95)) $((HEIGHT - 20))
sleep 1

# The report page.
activate "$main"
click_in "$main" 190 55
shoot "$main" windows-report.png

# Help, About.
click_in "$main" 108 33
sleep 0.5
click_in "$main" 181 56
about=$(find_window "About")
shoot "$about" windows-about.png
eval "$(xdotool getwindowgeometry --shell "$about")"
click_in "$about" $((WIDTH - 50)) $((HEIGHT - 22))
kill "$app"
wait "$app" 2>/dev/null || true
app=""

# The report printed to PDF by the Windows build, as Print to File (PDF) writes it: a test
# program, which needs Qt Test besides the program's own DLLs.
qt=$(sed -n 's/^SLM_WINDOWS_DEPS:[A-Z]*=//p' "$build/CMakeCache.txt")/qt
mkdir -p "$work/testdirs/print"
(cd "$work/testdirs/print" &&
 WINEPATH="$(winepath -w "$program");$(winepath -w "$qt/bin")" WINEQT_PLUGIN_PATH="$(winepath -w "$program")" \
 SLM_PRINT_COPY="$(winepath -w "$work/print.pdf")" wine "$printtest" printsAWholeTitledPdf >/dev/null)
pdftoppm -r 72 -f 1 -l 1 -png -singlefile "$work/print.pdf" "$out/windows-print"
echo "$out/windows-print.png"
