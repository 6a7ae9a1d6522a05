#!/bin/bash
# The folders are layers, and a path tells what a file may touch: core/ (the widget-free
# libraries) includes only core/ and the Qt Core parts of platform/; platform/ includes only
# platform/; gui/ anything but app/; app/ anything. Prints every include that breaks the
# rule and fails when there is one.
set -euo pipefail
src=${1:-$(dirname "$0")/..}
cd "$src"
# The platform libraries that link Qt Core alone (platform/CMakeLists.txt: slm_locale,
# slm_fileaccess, slm_settings).
core_platform='platform/(Locale|Text|FileAccess|FileWriter|StateFolder|IniText|RecentFiles)\.h'
status=0
check() { # folder, allowed-include pattern
  local hits
  hits=$(grep -rnE '^\s*#\s*include\s*"[^"]+"' "$1" --include='*.h' --include='*.cpp' |
         grep -vE "#\s*include\s*\"($2)\"" || true)
  if [ -n "$hits" ]; then
    echo "$1 may include only $2:"
    echo "$hits"
    status=1
  fi
}
check core "core/[^\"]+|$core_platform"
check platform 'platform/[^"]+'
check gui 'core/[^"]+|platform/[^"]+|gui/[^"]+'
[ $status -eq 0 ] && echo "layers hold: core, platform, gui, app"
exit $status
