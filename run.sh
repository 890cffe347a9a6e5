#!/usr/bin/env bash
# Installs what is missing, builds, prepares the run directory build/run and
# starts the program there.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
qm_install_packages
qm_build
RUN_DIR="$QM_BUILD/run"
mkdir -p "$RUN_DIR"
# The database is the user's data: it is made only when it is absent.
if [ ! -f "$RUN_DIR/qvdata.kdb" ]; then
  cp "$QM_BUILD/qvdata.kdb" "$RUN_DIR/qvdata.kdb"
  echo "Made $RUN_DIR/qvdata.kdb from the delivered database."
fi
cd "$RUN_DIR"
exec ./quillmark "$@"
