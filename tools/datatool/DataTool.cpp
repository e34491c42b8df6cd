/*
 * Turns a command line into one file operation: scrambling, enciphering, or packing, listing and
 * extracting a pack. Run sorts out the arguments and hands them to one private method, which works
 * through the foundation library's streams and pack classes. Messages gather in two strings that
 * Run clears at the start, so they must be read before the next Run. Failures pass through Fail,
 * which adds the text and supplies the exit code, while a wrong command line yields the usage text
 * and a code of its own.
 */
#include "tools/datatool/DataTool.h"

#include "libs/foundation/crypto/QNVBuildKeys.h"
#include "libs/foundation/crypto/QNVEncrypted.h"
#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/pack/QNVVirtualStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// Hands out either stream as the plain base class, so Scramble can copy from one to the other
// without knowing which of them does the scrambling.
std::unique_ptr<QNVFileStream> MakeStream(bool aScrambled)
{
    return std::unique_ptr<QNVFileStream>(aScrambled ? new QNVXORFileStream : new QNVFileStream);
}

// An extracted name must stay inside the target folder.
bool IsSafeEntryName(const QNVString& aName)
{
    if (aName.IsEmpty() || aName.Find(':') >= 0 || aName[0] == '\\')
        return false;
    const std::string name = aName.c_str();
    size_t start = 0;
    // The loop runs while start <= size, not <, so that a trailing backslash is caught: for "a\"
    // the second round starts at 2, finds an empty part and refuses the name. "a\..\b" is refused
    // at its second part.
    while (start <= name.size())
    {
        size_t end = name.find('\\', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Must stay a strict "less than" for std::sort. Names that differ only in case count as equal
// here, so their relative order is not fixed.
bool LessNoCase(const std::string& a, const std::string& b)
{
    return QNVString(a.c_str()).CompareNoCase(b.c_str()) < 0;
}

} // namespace

const char* DataTool::Usage()
{
    return "usage: datatool <command> <arguments>\n"
           "\n"
           "  scramble <plain file> <scrambled file>     scramble with the build's key\n"
           "  unscramble <scrambled file> <plain file>   the reverse\n"
           "  encipher <plain file> <resource>           write a \"QNVENCRYPTED:\" resource\n"
           "  decipher <resource> <plain file>           the reverse\n"
           "  pack <folder> <pack> [--plain]             pack every file below the folder\n"
           "  list <pack> [--plain]                      print each entry as name<TAB>size\n"
           "  extract <pack> <folder> [--plain]          write every entry below the folder\n"
           "  --help                                     this text\n"
           "\n"
           "Packs are scrambled unless --plain is given. Entry names are the files' paths\n"
           "below the folder, with backslashes. Exit code 0 on success, 1 on failure, 2 for\n"
           "a wrong command line.\n";
}

// Returns the failure code so that a command can report and leave in one statement. Texts are
// appended, not replaced.
int DataTool::Fail(const std::string& aMessage)
{
    mErrors += "datatool: " + aMessage + "\n";
    return kFailed;
}

// Separates the switches from the other arguments first, so --plain may stand anywhere on the
// line. A help switch wins over everything else, including arguments that would otherwise be
// wrong.
int DataTool::Run(const std::vector<std::string>& aArgs)
{
    mOutput.clear();
    mErrors.clear();
    std::vector<std::string> args;
    bool plain = false;
    for (const std::string& arg : aArgs)
    {
        if (arg == "--help" || arg == "-h" || arg == "/?")
        {
            mOutput = Usage();
            return kOk;
        }
        if (arg == "--plain")
            plain = true;
        else
            args.push_back(arg);
    }
    // An empty command line gives an empty command, which matches nothing below and ends in the
    // usage text. The count includes the command itself, so "list <pack>" is 2.
    const std::string command = args.empty() ? std::string() : args[0];
    const size_t count = args.size();
    const bool takesPlain = command == "pack" || command == "list" || command == "extract";
    // A --plain that would have no effect is refused instead of being silently ignored.
    if (plain && !takesPlain)
    {
        mErrors = Usage();
        return kUsage;
    }
    if (command == "scramble" && count == 3)
        return Scramble(args[1], args[2], true);
    if (command == "unscramble" && count == 3)
        return Scramble(args[1], args[2], false);
    if (command == "encipher" && count == 3)
        return Encipher(args[1], args[2]);
    if (command == "decipher" && count == 3)
        return Decipher(args[1], args[2]);
    if (command == "pack" && count == 3)
        return Pack(args[1], args[2], !plain);
    if (command == "list" && count == 2)
        return List(args[1], !plain);
    if (command == "extract" && count == 3)
        return Extract(args[1], args[2], !plain);
    mErrors = Usage();
    return kUsage;
}

// Exactly one of the two streams is the scrambling one: the output when aScramble is true, the
// input when it is false. The copy in between is the same for both directions.
int DataTool::Scramble(const std::string& aFrom, const std::string& aTo, bool aScramble)
{
    std::unique_ptr<QNVFileStream> in = MakeStream(!aScramble);
    std::unique_ptr<QNVFileStream> out = MakeStream(aScramble);
    // The input is opened first, so an unreadable one returns before the output path is touched.
    if (!in->OpenRead(aFrom.c_str(), true))
        return Fail("cannot read " + aFrom);
    if (!out->OpenWrite(aTo.c_str()))
        return Fail("cannot write " + aTo);
    const bool ok = out->CopyFrom(in.get());
    // Closed before the possible remove below, because Windows generally refuses to delete a file
    // that is still open.
    out->Close();
    if (!ok)
    {
        remove(aTo.c_str());
        return Fail("copying " + aFrom + " to " + aTo + " failed");
    }
    return kOk;
}

// Differs from Decipher only in the stream function and the failure text it passes to Cipher.
int DataTool::Encipher(const std::string& aFrom, const std::string& aTo)
{
    return Cipher(aFrom, aTo, QNVEncryptStream, "enciphering " + aFrom + " failed");
}

int DataTool::Decipher(const std::string& aFrom, const std::string& aTo)
{
    return Cipher(aFrom, aTo, QNVDecryptStream, aFrom + " is not a whole enciphered resource");
}

// Runs one Blowfish direction from file to file; a failed run leaves no partial output.
int DataTool::Cipher(const std::string& aFrom, const std::string& aTo, CipherFunction aCipher,
                     const std::string& aFailure)
{
    QNVFileStream in;
    QNVFileStream out;
    if (!in.OpenRead(aFrom.c_str(), true))
        return Fail("cannot read " + aFrom);
    if (!out.OpenWrite(aTo.c_str()))
        return Fail("cannot write " + aTo);
    // Both directions use the same key, as Blowfish is a symmetric cipher, so a resource can be
    // read back only by a build with the key it was written with.
    const bool ok = aCipher(kQNVBlowfishKey, &in, &out);
    out.Close();
    if (!ok)
    {
        remove(aTo.c_str());
        return Fail(aFailure);
    }
    return kOk;
}

// Lists the files, sorts the names, adds them all to the writer and only then writes the pack. A
// name the writer refuses therefore ends the run before the pack file is begun.
int DataTool::Pack(const std::string& aFolder, const std::string& aPack, bool aScrambled)
{
    std::error_code error;
    const fs::path folder(aFolder);
    if (!fs::is_directory(folder, error))
        return Fail("not a folder: " + aFolder);

    std::vector<std::string> names;
    // Uses the error_code forms, so a folder that cannot be read ends the loop instead of
    // throwing.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        // Only regular files are collected. An empty folder leaves no entry and does not come back
        // on extraction.
        if (it->is_regular_file(error))
            names.push_back(fs::relative(it->path(), folder, error).generic_string());
    }
    // The loop also ends when the walk breaks off, so the error is checked here before a partial
    // list could be packed.
    if (error)
        return Fail("cannot list " + aFolder + ": " + error.message());
    std::sort(names.begin(), names.end(), LessNoCase); // the same pack on every machine

    QNVPackWriter writer;
    for (const std::string& name : names)
    {
        const std::string source = (folder / fs::path(name)).string();
        if (!writer.AddFile(name.c_str(), source.c_str()))
            return Fail("cannot add " + name + " (a name that differs only in case, or holds ':')");
    }
    if (!writer.Write(aPack.c_str(), aScrambled))
    {
        remove(aPack.c_str());
        return Fail("writing " + aPack + " failed");
    }
    mOutput += "packed " + std::to_string(names.size()) + " files into " + aPack + "\n";
    return kOk;
}

// Whether the pack is scrambled comes from the command line and is not detected here, so the
// switch must match the one used for packing.
int DataTool::List(const std::string& aPack, bool aScrambled)
{
    QNVPackFile pack(aScrambled);
    if (!pack.Open(aPack.c_str()))
        return Fail("not a readable " + std::string(aScrambled ? "scrambled" : "plain") + " pack: " + aPack);
    for (int i = 0; i < pack.EntryCount(); ++i)
        mOutput += std::string(pack.EntryName(i).c_str()) + "\t" + std::to_string(pack.EntrySize(i)) + "\n";
    return kOk;
}

// Checks every entry name before writing anything, so one refused name means that no file is
// created. A failure later on leaves the entries already extracted in place.
int DataTool::Extract(const std::string& aPack, const std::string& aFolder, bool aScrambled)
{
    QNVPackFile pack(aScrambled);
    if (!pack.Open(aPack.c_str()))
        return Fail("not a readable " + std::string(aScrambled ? "scrambled" : "plain") + " pack: " + aPack);
    for (int i = 0; i < pack.EntryCount(); ++i)
    {
        if (!IsSafeEntryName(pack.EntryName(i)))
            return Fail("refusing entry name outside the folder: " + std::string(pack.EntryName(i).c_str()));
    }
    // With the separator added once here, folder and entry name can simply be joined: "out\" +
    // "a\b.txt".
    const QNVString folder = QNVAddTrailingBackslash(aFolder.c_str());
    for (int i = 0; i < pack.EntryCount(); ++i)
    {
        const QNVString name = pack.EntryName(i);
        const QNVString path = folder + name;
        std::error_code error;
        // The error is not checked: if the folder is missing afterwards, opening the output below
        // fails and names the path.
        fs::create_directories(fs::path(QNVPathDirectory(path).c_str()), error);
        QNVVirtualStream entry;
        QNVFileStream out;
        if (!entry.Open(&pack, name))
            return Fail("cannot open entry " + std::string(name.c_str()));
        if (!out.OpenWrite(path))
            return Fail("cannot write " + std::string(path.c_str()));
        // Only the entry that failed is removed, closed first as in Scramble.
        if (!out.CopyFrom(&entry))
        {
            out.Close();
            remove(path.c_str());
            return Fail("cannot extract " + std::string(name.c_str()));
        }
    }
    mOutput += "extracted " + std::to_string(pack.EntryCount()) + " files into " + aFolder + "\n";
    return kOk;
}
