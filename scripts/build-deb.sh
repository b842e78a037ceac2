#!/usr/bin/env bash
# Builds the Debian package of Zarvo (cpack -G DEB) from the release build and checks it:
# its dependencies, and its programs run from an unpacked copy. The package is left in
# build/release/. Usage: scripts/build-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
(cd build/release && cpack -G DEB)
package=$(ls -t build/release/zarvo_*.deb | head -n 1)
echo "Package: $package"
dpkg-deb --field "$package" Package Version Depends
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
"$unpacked/usr/bin/zarvo-cli" --version
"$unpacked/usr/bin/zarvo" --version
echo "Install it with: sudo apt install ./$package"
