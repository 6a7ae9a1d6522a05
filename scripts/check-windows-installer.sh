#!/usr/bin/env bash
# Checks the Windows installer under Wine, in a fresh Wine prefix of its own:
#   1. `setup.exe /S` installs the program folder, the Start-menu entry, "Open with" for .xml
#      files (their default program unchanged) and the Apps & Features entry;
#   2. the installed program, started in a folder holding the golden list as .\Pantrio.xml
#      with .\Stores.txt and .\Aisles.txt, opens it, and Ctrl+S (typed under a virtual display
#      with xdotool: the command line has no save) writes the bytes the Linux program writes
#      (tests/data/golden*.txt, which test_goldensave holds every build to);
#   3. `uninstall.exe /S` removes every file, folder, shortcut and registry entry the installer
#      made, and leaves what the program itself wrote (the user's lists and settings).
# Prints how long each step took.
#   check-windows-installer.sh SETUP.EXE STAGED_FOLDER TEST_DATA WORK_FOLDER
set -euo pipefail
setup=$(realpath "$1") staged=$(realpath "$2") data=$(realpath "$3") work=$(realpath -m "$4")

export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEARCH=win64
# No prompt to install Mono or Gecko, and no menu entries of the host's own for the shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The installed program alone: no DLLs from elsewhere (the tests' Qt and ICU folders), no
# Qt settings of the tests'.
unset WINEPATH QT_QPA_PLATFORM
for v in $(compgen -e | grep '^WINEQT_' || true); do unset "$v"; done

fail() { echo "check-windows-installer: $*" >&2; exit 1; }
xvfb=""
stop() {
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}
trap stop EXIT

step_start=0
step() { step_name=$1; step_start=$(date +%s%N); }
done_step() {
  local ms=$((($(date +%s%N) - step_start) / 1000000))
  printf '%-46s %4d.%d s\n' "$step_name" $((ms / 1000)) $((ms % 1000 / 100))
}

# Everything in the prefix that an installer or a program could leave behind: every path
# under drive_c, and every registry key and value name (Wine keeps the registry in text
# files, written when the Wine server ends).
snapshot() {
  wineserver -w
  python3 - "$WINEPREFIX" >"$work/$1.snapshot" <<'EOF'
import os, re, sys
prefix = sys.argv[1]
drive = os.path.join(prefix, "drive_c")
for root, dirs, files in os.walk(drive):
    for name in dirs + files:
        print("file:" + os.path.relpath(os.path.join(root, name), drive))
for hive in ("system.reg", "user.reg", "userdef.reg"):
    key = None
    with open(os.path.join(prefix, hive), encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r'^\[(.*)\]', line)
            if m:
                key = m.group(1)
                # Wine writes a key that holds only keys as no line of its own.
                parts = key.split("\\\\")
                for n in range(1, len(parts) + 1):
                    print(f"key:{hive}:" + "\\\\".join(parts[:n]))
                continue
            m = re.match(r'^("(?:[^"\\]|\\.)*"|@)=', line)
            if key is not None and m:
                print(f"value:{hive}:{key}\\{m.group(1)}")
EOF
  sort -u -o "$work/$1.snapshot" "$work/$1.snapshot"
}
# Entries in snapshot $1 that are not in $2. The uninstaller runs from a copy of itself in the
# temporary folder, which it leaves to the next restart to remove (PendingFileRenameOperations).
added() {
  comm -23 "$work/$1.snapshot" "$work/$2.snapshot" |
    grep -vE '^file:users/[^/]+/Temp/~nsu[0-9]*\.tmp|Session Manager\\"PendingFileRenameOperations"$' || true
}

rm -rf "$work"
mkdir -p "$work"

# The default program of .xml files: the ProgID that .xml's default value names, if any.
xml_default() {
  wine reg query 'HKLM\Software\Classes\.xml' /ve 2>/dev/null | tr -d '\r' | grep REG_ |
    grep -v '(value not set)' || true
}
step "fresh Wine prefix"
wine wineboot -i >/dev/null 2>&1
xml_default_before=$(xml_default)
snapshot before
done_step

# 1. Install.
step "setup.exe /S"
wine "$setup" /S
snapshot installed
done_step
program_files="$WINEPREFIX/drive_c/Program Files/Shopping List Manager"
[ -d "$program_files" ] || fail "nothing installed in Program Files\\Shopping List Manager"
diff <(cd "$staged" && find . | sort) <(cd "$program_files" && find . ! -name uninstall.exe | sort) ||
  fail "the installed folder differs from the program folder (above)"
for f in $(cd "$staged" && find . -type f); do
  cmp -s "$staged/$f" "$program_files/$f" || fail "$f differs from the program folder's"
done
[ -f "$program_files/uninstall.exe" ] || fail "no uninstaller"
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Shopping List Manager.lnk" ] ||
  fail "no Start-menu entry"
reg_value() { # key value: the value's data, as reg query prints it
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v v="$2" '$1 == v { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ShoppingListManager'
for v in DisplayName DisplayVersion Publisher DisplayIcon UninstallString QuietUninstallString InstallLocation \
         EstimatedSize NoModify NoRepair; do
  [ -n "$(reg_value "$uninstall_key" "$v")" ] || fail "the Apps & Features entry has no $v"
done
[ "$(reg_value "$uninstall_key" DisplayName)" = "Shopping List Manager" ] || fail "DisplayName"
quiet='"C:\Program Files\Shopping List Manager\uninstall.exe" /S'
[ "$(reg_value "$uninstall_key" QuietUninstallString)" = "$quiet" ] ||
  fail "QuietUninstallString: $(reg_value "$uninstall_key" QuietUninstallString)"
wine reg query 'HKLM\Software\Classes\Applications\shopping-list.exe\SupportedTypes' /v .xml >/dev/null 2>&1 ||
  fail "not offered under Open with for .xml"
wine reg query 'HKLM\Software\Classes\.xml\OpenWithProgids' /v ShoppingListManager.List >/dev/null 2>&1 ||
  fail "no OpenWithProgids entry for .xml"
# The default program of .xml files is what it was.
[ "$(xml_default)" = "$xml_default_before" ] || fail ".xml's default program changed: $(xml_default)"

# 2. Open the golden list and save it.
step "program opens the golden list and saves it"
list="$work/list"
mkdir -p "$list"
cp "$data/golden.xml" "$list/Pantrio.xml"
cp "$data/golden-Stores-before.txt" "$list/Stores.txt"
cp "$data/golden-Aisles-before.txt" "$list/Aisles.txt"
display=":$((120 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
stamp() { stat -c %Y.%y "$list/Pantrio.xml"; }
before_save=$(stamp)
(cd "$list" && exec wine 'C:\Program Files\Shopping List Manager\shopping-list.exe') &
app=$!
win=""
for _ in $(seq 600); do
  win=$(xdotool search --onlyvisible --name 'Shopping List' 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "the installed program showed no window"
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+s
for _ in $(seq 600); do
  [ "$(stamp)" != "$before_save" ] && break
  sleep 0.1
done
[ "$(stamp)" != "$before_save" ] || fail "Ctrl+S did not save the list"
# The name files are written after the list.
for _ in $(seq 100); do
  cmp -s "$list/Aisles.txt" "$data/golden-Aisles.txt" && break
  sleep 0.1
done
cmp "$list/Pantrio.xml" "$data/golden.xml" || fail "the saved list differs from the golden list"
cmp "$list/Stores.txt" "$data/golden-Stores.txt" || fail "Stores.txt differs from the Linux program's"
cmp "$list/Aisles.txt" "$data/golden-Aisles.txt" || fail "Aisles.txt differs from the Linux program's"
# File, Exit: the list is saved, so nothing is asked.
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x
for _ in $(seq 300); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
! kill -0 "$app" 2>/dev/null || fail "the program did not end at File, Exit"
wait "$app" || fail "the program ended with status $?"
snapshot ran
kill "$xvfb" 2>/dev/null || true
xvfb=""
unset DISPLAY
done_step

# 3. Uninstall: the uninstaller copies itself to the temporary folder and runs from there,
# so the Wine server's end is what says it has finished.
step "uninstall.exe /S"
wine "$program_files/uninstall.exe" /S
snapshot uninstalled
done_step
left=$(comm -12 <(added installed before) "$work/uninstalled.snapshot")
[ -z "$left" ] || fail "the uninstaller left behind:
$left"
new=$(added uninstalled ran)
[ -z "$new" ] || fail "the uninstaller made:
$new"
# What the program wrote itself (its settings) stays.
kept=$(comm -23 <(added ran installed) "$work/uninstalled.snapshot")
[ -z "$kept" ] || fail "the uninstaller removed what the program wrote:
$kept"
[ ! -e "$program_files" ] || fail "Program Files\\Shopping List Manager is still there"
echo "check-windows-installer: installed, opened and saved the golden list, uninstalled without a trace"
