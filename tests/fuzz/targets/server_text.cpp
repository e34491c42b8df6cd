// Server texts ("key=value;" pairs): every key the clients read, and every key the text
// itself names, looked up plain and unscrambled.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/network/network_server_text.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const char* const keys[] = {"error", "list", "id", "bandate", "banreason", "credits", ""};
    std::vector<char> bytes(aData, aData + aSize);
    for (int pass = 0; pass < 2; ++pass)
    {
        const QNVString text(std::string(bytes.data(), bytes.size()).c_str());
        for (const char* key : keys)
        {
            const QNVString value = get_key_value(text, key);
            KV_FUZZ_CHECK(value.Length() <= text.Length());
            KV_FUZZ_CHECK(value.Find(';') < 0);
        }
        // The key before each '=' of the text.
        int start = 0;
        for (int at = text.Find('='); at >= 0 && at < text.Length(); at = text.Find('=', at + 1))
        {
            if (at >= start)
                get_key_value(text, text.SubString(start, at - start));
            const int next = text.Find(';', at);
            if (next < 0)
                break;
            start = next + 1;
        }
        if (!bytes.empty())
            scramble_text(bytes.data(), static_cast<int>(bytes.size()));
    }
    return 0;
}
