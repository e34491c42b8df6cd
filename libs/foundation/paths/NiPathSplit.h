// A path split into drive, directory, file name and extension, and merged back, with an
// optional sub-directory placed after the directory. Every part is a fixed buffer the
// owner may rewrite (zero-terminated, within its size) before merging.
#pragma once

class NiPathSplit
{
public:
    enum
    {
        DRIVE_SIZE = 3,
        PART_SIZE = 256
    };

    // Splits the path. A path longer than the engine's path limit (NiMaxPath() - 1
    // characters) is rejected: every part stays empty.
    explicit NiPathSplit(const char* aPath);

    // Writes drive + directory (+ sub-directory) + file name + extension into aOutput,
    // which holds at least NiMaxPath() bytes. A result that would not fit is written as
    // an empty text.
    void Merge(char* aOutput) const;

    char m_acDrive[DRIVE_SIZE];
    char m_acDir[PART_SIZE];
    char m_acFName[PART_SIZE];
    char m_acExt[PART_SIZE];
    char m_acSubDir[PART_SIZE];
};
