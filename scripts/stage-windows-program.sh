#!/usr/bin/env bash
# Puts the Windows program together in one folder, as the installer installs it and the
# portable zip holds it: the program, qt.conf, the Qt plugins it loads, Qt's own translations
# for the program's languages, and every DLL that these import and that Windows itself does
# not provide, found by reading the import tables (objdump -p), recursively, so that nothing
# is missing and nothing is extra; stripped. Also writes the installer's lists of what to
# install and what to remove (install.nsh, uninstall.nsh) and its size in KB (size.txt)
# beside the folder.
#   stage-windows-program.sh OUT EXE QT_PREFIX ICU_PREFIX CXX QT_CONF QT_TRANSLATIONS LANGUAGES...
set -euo pipefail
out=$1 exe=$2 qt=$3 icu=$4 cxx=$5 qtconf=$6 translations=$7
shift 7
languages=("$@")
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
strip=${STRIP:-x86_64-w64-mingw32-strip}

# The plugins the program loads: the window system, the native style, and JPEG for the
# About box's picture (PNG is built into Qt Gui). Windows' printing is in Qt6PrintSupport.dll.
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll)

# DLLs that every Windows has (the system folder, and the API sets it redirects): named in
# the import tables, never shipped. A DLL that is neither here nor found is an error.
system_dlls="advapi32 authz comctl32 comdlg32 crypt32 d2d1 d3d11 d3d9 dwmapi dwrite dxgi gdi32 imm32
  kernel32 mpr msvcrt netapi32 ntdll ole32 oleaut32 setupapi shcore shell32 shlwapi user32 userenv
  uxtheme version winmm winspool.drv ws2_32 wtsapi32"

rm -rf "$out"
mkdir -p "$out"
cp "$exe" "$out/shopping-list.exe"
cp "$qtconf" "$out/qt.conf"
for p in "${plugins[@]}"; do
  mkdir -p "$out/$(dirname "$p")"
  cp "$qt/plugins/$p" "$out/$p"
done
mkdir -p "$out/translations"
for lang in "${languages[@]}"; do
  cp "$translations/qtbase_$lang.qm" "$out/translations/"
done

# Where a DLL of ours comes from: Qt's and ICU's bin folders, then the cross compiler's own
# (libstdc++, libgcc, winpthreads).
find_dll() {
  local name=$1 dir found
  for dir in "$qt/bin" "$icu/bin"; do
    found=$(find "$dir" -maxdepth 1 -iname "$name" -print -quit)
    [ -n "$found" ] && { echo "$found"; return; }
  done
  found=$("$cxx" -print-file-name="$name")
  [ "$found" != "$name" ] && [ -f "$found" ] && realpath "$found"
  return 0
}

is_system() {
  local lower=${1,,}
  [[ $lower == api-ms-win-* || $lower == ext-ms-win-* ]] && return 0
  lower=${lower%.dll}
  [[ " $(echo $system_dlls) " == *" $lower "* ]]
}

queue=("$out/shopping-list.exe")
for p in "${plugins[@]}"; do queue+=("$out/$p"); done
declare -A shipped=()
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r name; do
    key=${name,,}
    [ -n "${shipped[$key]+x}" ] && continue
    if is_system "$name"; then
      continue
    fi
    from=$(find_dll "$name")
    if [ -z "$from" ]; then
      echo "stage-windows-program: $(basename "$file") imports $name, which is neither shipped nor part of Windows" >&2
      exit 1
    fi
    shipped[$key]=1
    cp "$from" "$out/$(basename "$from")"
    queue+=("$out/$(basename "$from")")
  done < <("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done

# Without their symbols and debugging sections, as the Debian package's binaries are: a
# quarter of the size (libstdc++ alone is 23 MB with them).
find "$out" -iname '*.dll' -o -iname '*.exe' | while read -r f; do "$strip" --strip-unneeded "$f"; done

# The installer's lists, in NSIS's words: folders first on the way in, files before their
# folders on the way out. Only what is listed is removed, so nothing the user put in the
# folder goes with it.
parent=$(dirname "$out")
(
  cd "$out"
  {
    find . -type d | sort | while read -r d; do
      rel=${d#.}; rel=${rel#/}
      echo "SetOutPath \"\$INSTDIR${rel:+\\${rel//\//\\}}\""
      find "$d" -maxdepth 1 -type f | sort | while read -r f; do
        echo "File \"$out/${f#./}\""
      done
    done
    echo "SetOutPath \"\$INSTDIR\""
  } >"$parent/install.nsh"
  {
    find . -type f | sort | while read -r f; do
      rel=${f#./}
      echo "Delete \"\$INSTDIR\\${rel//\//\\}\""
    done
    find . -mindepth 1 -type d | sort -r | while read -r d; do
      rel=${d#./}
      echo "RMDir \"\$INSTDIR\\${rel//\//\\}\""
    done
  } >"$parent/uninstall.nsh"
)
du -sk "$out" | cut -f1 >"$parent/size.txt"
