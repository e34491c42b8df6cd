// Responses of the HTTP download: the end of the header, its status and fields; and the
// address parts of the same bytes taken as an archive address.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/launcher/download/HttpDownloadText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const char* data = reinterpret_cast<const char*>(aData);
    const int length = static_cast<int>(aSize);
    QNVString separator;
    const int end = HttpHeaderEnd(data, length, separator);
    KV_FUZZ_CHECK(end >= 0 && end <= length);
    if (end > 0)
    {
        const QNVString header = QNVString(data, end).ToLower();
        HttpHeaderStatus(header);
        HttpHeaderInt(header, "content-length", separator, -1);
        HttpHeaderInt(header, "", separator, 0);
    }
    const QNVString url = FuzzText(aData, aSize);
    const QNVString host = HttpUrlHost(url);
    KV_FUZZ_SEED_REACHED(end > 0 || !host.IsEmpty());
    const QNVString path = HttpUrlPath(url);
    KV_FUZZ_CHECK(host.Length() <= url.Length() && path.Length() <= url.Length());
    HttpRequestText(host, HttpEscapePath(path));
    return 0;
}
