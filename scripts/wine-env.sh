# Sourced by the scripts: the project-local Wine prefix and quiet, unattended Wine for the
# Windows build in $BUILD_DIR (set by the caller). A 64-bit build (x86_64) runs under
# 64-bit Wine: the wrappers of scripts/wine64/ come first on PATH and the prefix is win64.
kv_build_arch=$(sed -n 's/^KV_WINDOWS_ARCH:INTERNAL=//p' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null || true)
kv_wrappers=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null || true)/scripts/wine64
# PATH without the wrappers (a script may switch from one build to the other).
PATH=$(echo ":$PATH:" | sed "s|:$kv_wrappers:|:|g; s|^:||; s|:$||")
if [ "$kv_build_arch" = "x86_64" ]; then
    PATH="$kv_wrappers:$PATH"
    export WINEARCH=win64
else
    export WINEARCH=win32
fi
export PATH
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wine wineboot --init >/dev/null 2>&1 </dev/null || true
    wineserver -w
fi
