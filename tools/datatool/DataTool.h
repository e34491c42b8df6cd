// DataTool: the data tool's commands. Output and error texts are collected so that a
// caller (the program, or a test) decides where they go.
#pragma once

#include <string>
#include <vector>

class QNVString;
class QNVStream;

class DataTool
{
public:
    enum ExitCode
    {
        kOk = 0,
        kFailed = 1,
        kUsage = 2
    };

    // Runs one command line (without the program name); returns the exit code.
    int Run(const std::vector<std::string>& aArgs);

    const std::string& Output() const { return mOutput; }
    const std::string& Errors() const { return mErrors; }

    static const char* Usage();

private:
    int Scramble(const std::string& aFrom, const std::string& aTo, bool aScramble);
    int Encipher(const std::string& aFrom, const std::string& aTo);
    int Decipher(const std::string& aFrom, const std::string& aTo);
    typedef bool (*CipherFunction)(const QNVString&, QNVStream*, QNVStream*);
    int Cipher(const std::string& aFrom, const std::string& aTo, CipherFunction aCipher,
               const std::string& aFailure);
    int Pack(const std::string& aFolder, const std::string& aPack, bool aScrambled);
    int List(const std::string& aPack, bool aScrambled);
    int Extract(const std::string& aPack, const std::string& aFolder, bool aScrambled);

    int Fail(const std::string& aMessage);

    std::string mOutput;
    std::string mErrors;
};
