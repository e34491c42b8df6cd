/*
 * Copies the command line once and cuts that copy in place, so the arguments are pointers into one
 * buffer that lives as long as the object. FindOption then consumes options by setting a flag per
 * argument, so asking again for the same name moves on to its next occurrence.
 */
#include "libs/engine/app/NiCommandLineOptions.h"

#include <cstring>
#include <vector>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
} // namespace

NiCommandLineOptions::NiCommandLineOptions(const char* pcText)
    : m_iArgCount(0)
    , m_ppcArgs(nullptr)
    , m_pcText(nullptr)
    , m_pucUsed(nullptr)
    , m_pcLastMessage(nullptr)
{
    if (!pcText || !*pcText)
        return;

    const size_t uiLength = std::strlen(pcText);
    m_pcText = new char[uiLength + 1];
    std::memcpy(m_pcText, pcText, uiLength + 1);

    // With -w "a b" the copy becomes the arguments -w and a b, and the count is 3 because entry 0
    // is reserved.
    std::vector<char*> kTokens;
    char* pc = m_pcText;
    while (*pc)
    {
        char cEnd = ' ';
        if (*pc == '"')
        {
            cEnd = '"';
            ++pc;
        }
        kTokens.push_back(pc);
        while (*pc && (cEnd == '"' ? *pc != '"' : !IsBlank(*pc)))
            ++pc;
        if (*pc)
            *pc++ = '\0';
        while (IsBlank(*pc))
            ++pc;
    }

    m_iArgCount = static_cast<int>(kTokens.size()) + 1;
    m_ppcArgs = new char*[m_iArgCount];
    m_ppcArgs[0] = m_pcText;
    for (size_t ui = 0; ui < kTokens.size(); ++ui)
        m_ppcArgs[ui + 1] = kTokens[ui];
    m_pucUsed = new unsigned char[m_iArgCount]();
}

NiCommandLineOptions::~NiCommandLineOptions()
{
    delete[] m_pucUsed;
    delete[] m_ppcArgs;
    delete[] m_pcText;
}

int NiCommandLineOptions::FindOption(const char* pcName)
{
    // Starting at 1 keeps 0 free as the not-found answer; a null name skips the loop and ends
    // there too.
    for (int i = 1; i < m_iArgCount && pcName; ++i)
    {
        const char* pcArg = m_ppcArgs[i];
        if (!m_pucUsed[i] && pcArg[0] == '-' && std::strcmp(pcArg + 1, pcName) == 0)
        {
            m_pucUsed[i] = 1;
            return i;
        }
    }
    m_pcLastMessage = "option not found";
    return 0;
}

const char* NiCommandLineOptions::GetArg(int iIndex) const
{
    return (iIndex >= 0 && iIndex < m_iArgCount) ? m_ppcArgs[iIndex] : nullptr;
}

bool NiCommandLineOptions::IsUsed(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_iArgCount && m_pucUsed[iIndex] != 0;
}
