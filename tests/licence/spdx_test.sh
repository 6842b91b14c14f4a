#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source, build and script file of the project names its licence near the top.
set -euo pipefail
cd "$1"
# Build trees are skipped: build/ here, obj-*/ and debian/'s staging in a package build.
missing=$(find . \( -path ./build -o -path ./.git -o -path ./docs -o -path './obj-*' -o -path ./debian/tmp \
                 -o -path ./debian/tilvara -o -path ./debian/.debhelper \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.sh' -o -name '*.py' \
       -o -name 'CMakeLists.txt' -o -name '*.cmake' -o -name '*.in' -o -name '*.qrc' \
       -o -name '*.xml' -o -name '*.6' -o -path ./.ci/run \) -print |
    while read -r f; do head -n 3 "$f" | grep -q 'SPDX-License-Identifier: MIT' || echo "$f"; done)
[ -z "$missing" ] || { echo "FAIL: no licence line in:"; echo "$missing"; exit 1; }
echo "licence lines: ok"
