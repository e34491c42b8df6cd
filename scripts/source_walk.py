"""The project's C++ sources below some top folders, as the static checks read them."""
import os

SUFFIXES = (".h", ".cpp", ".inl")


def source_files(root, tops):
    """Paths relative to root, with forward slashes, in a stable order."""
    for top in tops:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
