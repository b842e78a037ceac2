#!/usr/bin/env bash
# Checks the include rules of docs/ARCHITECTURE.md: which folder of src/core may include which,
# no Qt below src/gui, nothing of core in the solver.
set -u
src="$(cd "$(dirname "$0")/../src" && pwd)"
declare -A allowed=(
  [print]="analysis dd files formats app settings host model"
  [dealer]="dd files formats app settings host model"
  [web]="files formats app settings host model"
  [viewer]="analysis dd files formats app settings host model"
  [analysis]="dd files formats app settings host model"
  [dd]="files formats app settings host model"
  [files]="formats app settings host model"
  [formats]="model"
  [app]="settings host model"
  [settings]="host formats"
  [host]=""
  [model]=""
)
failed=0
for dir in "$src"/core/*/; do
  room="$(basename "$dir")"
  if [ -z "${allowed[$room]+set}" ]; then
    echo "src/core/$room: a folder the include rules do not know"; failed=1; continue
  fi
  while IFS=: read -r file line target; do
    [ "$target" = "$room" ] && continue
    case " ${allowed[$room]} " in *" $target "*) continue ;; esac
    echo "${file#"$src"/}:$line: $room may not include $target/"; failed=1
  done < <(grep -rnoE '^#include "[a-z_]+/' "$dir" | sed -E 's/#include "([a-z_]+)\//\1/')
done
if grep -rnE '^#include <Q|^#include "Q' "$src/core"; then echo "Qt included in core"; failed=1; fi
if grep -rnE '^#include "(analysis|app|dd|dealer|files|formats|host|model|print|settings|viewer|web)/' "$src/solver"; then
  echo "the solver includes core"; failed=1
fi
if [ "$failed" = 0 ]; then echo "include rules: 1 passed, 0 failed"; else exit 1; fi
