// request_failure_text: the text a wait dialog shows for a failed server request. The code
// is looked up in decimal in the caller's section, then in "default_server_errors", then
// "600" in the same two; code 14 carries the server's own text ("errmsg") and code
// ("errcode"). "#wsae" becomes the socket error number and "#error" the code.
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVLanguages;

// The server's own failure: its text and code live in the reply.
const int REQUEST_SERVER_MESSAGE = 14;
// The code of the last fall-back texts.
const int REQUEST_FALLBACK_CODE = 600;

struct request_failure
{
    QNVString text; // before "#wsae" and "#error" are replaced
    int code = 0;   // the code "#error" stands for
};

// The failure's text and code as found by the lookups (the placeholders still in it).
request_failure find_request_failure(const QNVLanguages& texts, const QNVString& section, int code,
                                     const QNVString& reply);
// Every "#wsae" becomes the detail and every "#error" the code, both in decimal.
QNVString fill_request_codes(const QNVString& text, int code, int detail);
