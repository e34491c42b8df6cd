/*
 * Stops and releases a music stream and its channel; play only returns 0, and stop and release
 * return early while the object is not initialised.
 */
#include "libs/client/sound/c_bs_stream.h"

#include "libs/foundation/system/QNVResult.h"

c_bs_stream::c_bs_stream()
    : m_handle(0)
{
    name = "c_bs_stream";
}

c_bs_stream::~c_bs_stream()
{
    release();
}

int c_bs_stream::play(int)
{
    return 0;
}

int c_bs_stream::stop()
{
    if (!is_initialized())
        return 0;
    if (!m_channel.stop())
    {
        error_msg(" %s(%d) : error : could not stop <%s>\n", __FILE__, __LINE__, m_file_name.c_str());
        return kFailure;
    }
    return 0;
}

// The channel is released before the stream it belongs to is freed, and the handle is zeroed so it
// is not freed twice.
void c_bs_stream::release()
{
    if (!is_initialized())
        return;
    state = 0;
    if (m_handle)
    {
        debug_msg("Exit stream\n");
        stop();
        debug_msg("Exit channel\n");
        m_channel.release();
        debug_msg("Freeing stream\n");
        BASS_StreamFree(m_handle);
        m_handle = 0;
    }
}
