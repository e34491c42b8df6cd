/*
 * Splits archive addresses, builds the GET request and reads response headers, with functions that
 * share no state. A header is read in order: HttpHeaderEnd finds its length and line separator,
 * the caller lower-cases that text, and HttpHeaderStatus and HttpHeaderInt then search it.
 * Skipping the lower-casing would make them miss names such as "Content-Length" and answer their
 * fallback values.
 */
#include "libs/launcher/download/HttpDownloadText.h"

#include <cstring>

namespace
{
bool IsSeparator(char aChar)
{
    return aChar == '/' || aChar == '\\';
}

// Where the host starts: after "http:" at the start and the separators behind it.
int HostStart(const QNVString& aUrl)
{
    int pos = 0;
    if (aUrl.Length() >= 5 && aUrl.SubString(0, 5).CompareNoCase("http:") == 0)
        pos = 5;
    while (pos < aUrl.Length() && IsSeparator(aUrl[pos]))
        ++pos;
    return pos;
}

// The separator that ends the host, -1 when there is none.
int HostEnd(const QNVString& aUrl)
{
    for (int i = HostStart(aUrl); i < aUrl.Length(); ++i)
        if (IsSeparator(aUrl[i]))
            return i;
    return -1;
}

int FindBytes(const char* aData, int aLength, const char* aText)
{
    int n = static_cast<int>(std::strlen(aText));
    // A text longer than the data never enters the loop, so memcmp stays within aLength bytes.
    for (int i = 0; i + n <= aLength; ++i)
        if (std::memcmp(aData + i, aText, static_cast<size_t>(n)) == 0)
            return i;
    return -1;
}
}

QNVString HttpUrlHost(const QNVString& aUrl)
{
    int start = HostStart(aUrl);
    int end = HostEnd(aUrl);
    if (end < 0)
        return QNVString();
    return aUrl.SubString(start, end - start);
}

QNVString HttpUrlPath(const QNVString& aUrl)
{
    int end = HostEnd(aUrl);
    if (end < 0)
        return QNVString();
    return aUrl.SubString(end, aUrl.Length() - end);
}

QNVString HttpEscapePath(const QNVString& aPath)
{
    QNVString path = aPath;
    // A raw space would end the path early, as spaces divide the request line.
    path.Replace(" ", "%20");
    return path;
}

QNVString HttpRequestText(const QNVString& aHost, const QNVString& aPath, int aPort)
{
    QNVString text = "GET " + aPath + " HTTP/1.1\r\n";
    text += "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
            "application/vnd.ms-excel, application/msword, */*\r\n";
    text += "Accept-Language: nl\r\n";
    text += "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)\r\n";
    text += "Host: " + aHost + ":" + QNVString::FromInt(aPort) + "\r\n";
    // With the connection closed after the response, its end can mark the end of a body that
    // declares no length.
    text += "Connection: close\r\n";
    text += "\r\n";
    return text;
}

int HttpHeaderEnd(const char* aData, int aLength, QNVString& aSeparator)
{
    if (aData == nullptr || aLength <= 0)
        return 0;
    int lf = FindBytes(aData, aLength, "\n\n");
    int crlf = FindBytes(aData, aLength, "\r\n\r\n");
    if (lf >= 0 && (crlf < 0 || lf < crlf))
    {
        aSeparator = "\n";
        return lf + 2;
    }
    if (crlf >= 0)
    {
        aSeparator = "\r\n";
        return crlf + 4;
    }
    return 0;
}

int HttpHeaderStatus(const QNVString& aHeader)
{
    int pos = aHeader.Find("http/1.0");
    if (pos < 0)
        pos = aHeader.Find("http/1.1");
    if (pos < 0)
        return 500;
    // Both version texts are 8 characters long: "http/1.1 404" continues at the space, which is
    // skipped, and gives 404.
    pos += 8;
    while (aHeader[pos] == ' ')
        ++pos;
    int status = 0;
    int digits = 0;
    // Nine digits at most keep the value within an int.
    while (aHeader[pos] >= '0' && aHeader[pos] <= '9' && digits < 9)
    {
        status = status * 10 + (aHeader[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits == 0 ? 500 : status;
}

int HttpHeaderInt(const QNVString& aHeader, const char* aName, const QNVString& aSeparator, int aDefault)
{
    int name = aHeader.Find(aName);
    if (name < 0)
        return aDefault;
    int colon = aHeader.Find(':', name);
    if (colon < 0)
        return aDefault;
    int end = aHeader.Find(aSeparator.c_str(), colon);
    if (end < 0)
        return aDefault;
    // For "content-length: 1234" this is the text between the colon and the line end, trimmed to
    // "1234".
    QNVString value = aHeader.SubString(colon + 1, end - colon - 1).Trim();
    if (value.IsEmpty())
        return aDefault;
    // A sign is no digit either, so "-5" gives aDefault.
    for (int i = 0; i < value.Length(); ++i)
        if (value[i] < '0' || value[i] > '9')
            return aDefault;
    // Ten digits are enough for 2147483647 and cannot overflow the 64-bit sum; the last line then
    // turns larger values such as 3000000000 into aDefault. Leading zeros count as digits here.
    if (value.Length() > 10)
        return aDefault;
    long long number = 0;
    for (int i = 0; i < value.Length(); ++i)
        number = number * 10 + (value[i] - '0');
    return number > 0x7FFFFFFF ? aDefault : static_cast<int>(number);
}
