#!/usr/bin/env bash
# The Linux package: a Release build without the tests in build-package/, installed
# under /usr by CPack into fixora-druv-export_<version>_<arch>.deb there.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DFIXORA_BUILD_TESTS=OFF >/dev/null
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/*.deb
