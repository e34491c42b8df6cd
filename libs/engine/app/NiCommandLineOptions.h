// The program's command line cut into arguments, with a lookup of "-name" options. Entry 0
// is the start of the copied text, the arguments follow from 1; each argument can be found
// once, a found one is marked as used.
#pragma once

class NiCommandLineOptions
{
public:
    // Cuts the text into arguments: a quoted argument runs to the next '"' (its spaces kept),
    // any other to the next space or tab. No text or an empty one gives no arguments.
    explicit NiCommandLineOptions(const char* pcText);
    ~NiCommandLineOptions();
    NiCommandLineOptions(const NiCommandLineOptions&) = delete;
    NiCommandLineOptions& operator=(const NiCommandLineOptions&) = delete;

    // The index of the first unused argument that is '-' followed by exactly the name
    // (case-sensitive), marked as used; 0 when none is (the last message then says so).
    int FindOption(const char* pcName);

    // The number of arguments plus one (0 for an empty command line).
    int GetArgCount() const { return m_iArgCount; }
    const char* GetArg(int iIndex) const;
    bool IsUsed(int iIndex) const;
    const char* GetLastMessage() const { return m_pcLastMessage; }

private:
    int m_iArgCount;
    char** m_ppcArgs;
    char* m_pcText;
    unsigned char* m_pucUsed;
    const char* m_pcLastMessage;
};
