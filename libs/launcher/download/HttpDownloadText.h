// The text side of the launcher's HTTP download: splitting an archive address into
// host and path, the request text, and reading the response header. No platform
// calls, so it can be tested on its own.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/update/UpdateProtocol.h"

// The host of an address: after a leading "http:" (case ignored) and every '/' or
// '\' that follows, up to the next '/' or '\'; empty when there is no separator.
// A port written in the address stays part of the host text.
QNVString HttpUrlHost(const QNVString& aUrl);
// The path: from the separator after the host (included) to the end; empty when
// there is none.
QNVString HttpUrlPath(const QNVString& aUrl);
// The path with every space written as "%20".
QNVString HttpEscapePath(const QNVString& aPath);

// The GET request for aPath on aHost, CR LF line ends, one blank line at the end.
// No content coding is asked for: the body is stored exactly as it arrives.
QNVString HttpRequestText(const QNVString& aHost, const QNVString& aPath, int aPort = kUpdateDownloadPort);

// Looks for the end of the response header in aData: the first "\n\n" when it comes
// before any "\r\n\r\n" (separator "\n"), else the first "\r\n\r\n" (separator
// "\r\n"). Answers the header's length including the blank line, 0 when the header
// has not ended yet.
int HttpHeaderEnd(const char* aData, int aLength, QNVString& aSeparator);

// The status of a lower-cased header: the number after the first "http/1.0" (else
// "http/1.1"), spaces skipped; 500 when there is neither or no digits follow.
int HttpHeaderStatus(const QNVString& aHeader);
// The number of a lower-cased header field: the first occurrence of aName, the first
// ':' after it and the first aSeparator after that; the trimmed text between as a
// number, aDefault when one of them is missing or the text is no number.
int HttpHeaderInt(const QNVString& aHeader, const char* aName, const QNVString& aSeparator, int aDefault);
