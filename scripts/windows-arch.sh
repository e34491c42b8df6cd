# Sourced by the scripts: which Windows build this machine runs, and where it is built.
# The game ships as 32-bit programs (i686, folder build/); a kernel without 32-bit support
# cannot start them, and there the same sources are built for x86_64 (folder build-x64/)
# and run under 64-bit Wine. KV_WINDOWS_ARCH=i686 or x86_64 overrides the choice.
# Sets KV_WINDOWS_ARCH and KV_WINDOWS_RUNS ("yes" when its programs can start here).
# $here must be the repository root.
kv_can_start_32bit() {
    # Debian's 32-bit Wine loader is itself a 32-bit program.
    [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1
}
kv_can_start_64bit() {
    [ -x /usr/lib/wine/wine64 ] && /usr/lib/wine/wine64 --version >/dev/null 2>&1
}
# kv_build_dir <arch>: the build folder of a Windows build.
kv_build_dir() {
    case "$1" in
        i686) echo "$here/build" ;;
        x86_64) echo "$here/build-x64" ;;
        *) echo "unknown Windows build '$1' (i686 or x86_64)" >&2; return 1 ;;
    esac
}
if [ -z "${KV_WINDOWS_ARCH:-}" ]; then
    if kv_can_start_32bit; then KV_WINDOWS_ARCH=i686; else KV_WINDOWS_ARCH=x86_64; fi
fi
case "$KV_WINDOWS_ARCH" in
    i686) if kv_can_start_32bit; then KV_WINDOWS_RUNS=yes; else KV_WINDOWS_RUNS=no; fi ;;
    x86_64) if kv_can_start_64bit; then KV_WINDOWS_RUNS=yes; else KV_WINDOWS_RUNS=no; fi ;;
    *) echo "KV_WINDOWS_ARCH must be i686 or x86_64, not '$KV_WINDOWS_ARCH'" >&2; exit 1 ;;
esac
export KV_WINDOWS_ARCH KV_WINDOWS_RUNS
