// The failure text of a request from a server's reply: code 14 takes the reply's "errmsg"
// and "errcode", every other code the language table; the codes fill the placeholders.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/screens/common/request_failure_text.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/tables/QNVLanguages.h"

#include <string>

namespace
{
const QNVLanguages& texts()
{
    static QNVLanguages table;
    static bool loaded = false;
    if (!loaded)
    {
        const std::string rows = "SECTION\tTOKEN\tEN\r\n"
                                 "own\t4\tno #name here #error\r\n"
                                 "default_server_errors\t600\tgeneral #error/#wsae\r\n";
        QNVMemoryStream stream;
        stream.Write(rows.data(), static_cast<int>(rows.size()));
        stream.Seek(0);
        table.LoadFromStream(&stream);
        loaded = true;
    }
    return table;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const QNVString reply(std::string(reinterpret_cast<const char*>(aData), aSize).c_str());
    for (int code : {14, 4, 600})
    {
        const request_failure failure = find_request_failure(texts(), "own", code, reply);
        KV_FUZZ_CHECK(!failure.text.IsEmpty());
        const QNVString shown = fill_request_codes(failure.text, failure.code, reply.Length());
        // The codes are digits: no placeholder is left or made.
        KV_FUZZ_CHECK(shown.Find("#error") < 0 && shown.Find("#wsae") < 0);
    }
    return 0;
}
