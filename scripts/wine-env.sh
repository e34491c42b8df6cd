# Sourced by the scripts: the project-local Wine prefix and quiet, unattended Wine for the
# Windows build in $BUILD_DIR (set by the caller). A 64-bit build (x86_64) runs under
# 64-bit Wine: the wrappers of scripts/wine64/ come first on PATH and the prefix is win64.
# Before the build is configured, the build is the one $KV_WINDOWS_ARCH names
# (scripts/windows-arch.sh). Every prefix lives inside the build folder, never in ~/.wine.
kv_build_arch=$(sed -n 's/^KV_WINDOWS_ARCH:INTERNAL=//p' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null || true)
kv_build_arch=${kv_build_arch:-${KV_WINDOWS_ARCH:-}}
kv_wrappers=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null || true)
kv_wrappers=${kv_wrappers:-${here:-}}/scripts/wine64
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
# No Mono or Gecko install dialogs; a crash ends the program instead of opening the debugger.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

# kv_wine_prefix_init: makes the prefix $WINEPREFIX when it is missing or its first set-up
# broke off (seen on a loaded machine: the registry written, the system folder nearly empty,
# and then no program starts: "could not load kernel32.dll"). Wine's set-up opens windows of
# its own (its "updating the configuration" box, helper programs' messages): it runs on a
# virtual display of its own, so that none reaches the user's screen.
kv_wine_prefix_init() {
    if [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
        return 0
    fi
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    xvfb-run -a -s "-screen 0 640x480x24" sh -c 'wine wineboot --init; wineserver -w' \
        >/dev/null 2>&1 </dev/null || true
}
kv_wine_prefix_init
