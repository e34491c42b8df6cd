// c_bs_stream: a streamed music file with its channel. Nothing opens one, so music stays
// silent: play has no effect.
#pragma once

#include "libs/client/sound/c_bs_channel.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/text/QNVString.h"

class c_bs_stream : public c_xni_debug
{
public:
    c_bs_stream();
    ~c_bs_stream();
    c_bs_stream(const c_bs_stream&) = delete;
    c_bs_stream& operator=(const c_bs_stream&) = delete;

    int play(int flags);
    int stop();
    void release();

    c_bs_channel& channel() { return m_channel; }

private:
    KvBassHandle m_handle;
    c_bs_channel m_channel;
    QNVString m_file_name;
};
