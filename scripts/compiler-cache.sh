# Sourced by the build scripts: where ccache is installed, compiles go through it, with paths
# inside the work tree hashed relative to it, so work trees of one repository share their
# objects. Sets $kv_cache_args for the cmake configure line (empty without ccache).
kv_cache_args=""
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$here"
    # Debug information names the folder it was compiled in; work trees still share objects.
    export CCACHE_NOHASHDIR=1
    # Three builds with debug information: room for all of them, outside any clone.
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
    kv_cache_args="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
