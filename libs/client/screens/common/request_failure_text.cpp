/*
 * Finds a text for a failed request by trying ever more general keys until one gives a text;
 * filling in the error numbers is a separate step.
 */
#include "libs/client/screens/common/request_failure_text.h"

#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/network/network_server_text.h"

namespace
{
const char* const DEFAULT_SECTION = "default_server_errors";
} // namespace

request_failure find_request_failure(const QNVLanguages& texts, const QNVString& section, int code,
                                     const QNVString& reply)
{
    request_failure failure;
    failure.code = code;
    if (code == REQUEST_SERVER_MESSAGE)
    {
        failure.text = get_key_value(reply, "errmsg");
        // The server's code replaces 14 before the default lookup: with errcode 23 and no errmsg,
        // "23" is looked up there, not "14".
        failure.code = get_key_value(reply, "errcode").ToInt(REQUEST_SERVER_MESSAGE);
    }
    else
    {
        failure.text = texts.GetText(section, QNVString::FromInt(code));
    }
    // Each further lookup runs only while the text is still empty; if the last one fails too, the
    // caller gets an empty text.
    if (failure.text.IsEmpty())
        failure.text = texts.GetText(DEFAULT_SECTION, QNVString::FromInt(failure.code));
    const QNVString fallback = QNVString::FromInt(REQUEST_FALLBACK_CODE);
    if (failure.text.IsEmpty())
        failure.text = texts.GetText(section, fallback);
    if (failure.text.IsEmpty())
        failure.text = texts.GetText(DEFAULT_SECTION, fallback);
    return failure;
}

QNVString fill_request_codes(const QNVString& text, int code, int detail)
{
    QNVString filled = text;
    filled.Replace("#wsae", QNVString::FromInt(detail));
    filled.Replace("#error", QNVString::FromInt(code));
    return filled;
}
