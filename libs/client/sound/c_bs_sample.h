// c_bs_sample: one sound file loaded into a layer sample, played on its one channel: a
// sample never restarts while it is audible.
#pragma once

#include "libs/client/engines/containers/xni_array.h"
#include "libs/client/sound/c_bs_channel.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/bass/KvBass.h"

class QNVPackFile;

class c_bs_sample : public c_xni_debug
{
public:
    c_bs_sample();
    ~c_bs_sample();
    c_bs_sample(const c_bs_sample&) = delete;
    c_bs_sample& operator=(const c_bs_sample&) = delete;

    // 0; 1000 when the file cannot be opened; 10000 when the layer refuses it.
    int load(const QNVString& file_name, QNVPackFile* pack, const QNVString& base_folder);
    // The channel slot (0); -1 while the sample still plays; 10000 on a layer error; 0
    // without a loaded sample.
    int play(int volume, int pan, int loop);
    int play_with_volume(int volume, int loop);
    int stop();
    void unload();

    // One slot, registered while its channel plays.
    T_ARRAY<c_bs_channel>& channels() { return m_channels; }
    const QNVString& file_name() const { return m_file_name; }
    const KvBassSampleInfo& info() const { return m_info; }
    KvBassHandle handle() const { return m_handle; }

private:
    KvBassHandle m_handle;
    T_ARRAY<c_bs_channel> m_channels;
    KvBassSampleInfo m_info;
    QNVString m_file_name;
};
