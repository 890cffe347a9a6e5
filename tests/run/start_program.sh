#!/usr/bin/env bash
# Starts the built program for real: a fresh run directory holding the
# executable and the delivered database, a real X server (xvfb-run), the
# login, the main window. The program closes its main window once it shows
# (QUILLMARK_EXIT_WHEN_SHOWN) and must then end with exit code 0.
set -uo pipefail
program="$1"
database="$2"
images="$3"

run_dir="$(mktemp -d)"
trap 'rm -rf "$run_dir"' EXIT
cp "$program" "$run_dir/quillmark"
cp "$database" "$run_dir/qvdata.kdb"
[ -d "$images" ] && cp -r "$images" "$run_dir/images"

# ctest runs the other tests on the offscreen platform; this one needs X.
unset QT_QPA_PLATFORM
export QUILLMARK_EXIT_WHEN_SHOWN=1
timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$run_dir/quillmark" >"$run_dir/out.txt" 2>"$run_dir/err.txt"
code=$?

if ! grep -q "main window shown" "$run_dir/out.txt"; then
  echo "the main window never showed (exit code $code)" >&2
  cat "$run_dir/out.txt" "$run_dir/err.txt" >&2
  exit 1
fi
if [ "$code" -ne 0 ]; then
  echo "the program ended with exit code $code" >&2
  cat "$run_dir/err.txt" >&2
  exit 1
fi
if [ -e "$run_dir/\$temp.html" ]; then
  echo "the program left its viewer page behind" >&2
  exit 1
fi
echo "started, showed the main window and ended with 0"
