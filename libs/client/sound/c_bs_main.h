// c_bs_main: brings the sound layer up on a device chosen with the help of "bass.ini",
// sets the master volume and shuts the layer down again.
#pragma once

#include "libs/foundation/log/c_xni_debug.h"
#include "libs/bass/KvBass.h"

class c_bs_main : public c_xni_debug
{
public:
    static const int max_devices = 32;

    c_bs_main();
    ~c_bs_main();
    c_bs_main(const c_bs_main&) = delete;
    c_bs_main& operator=(const c_bs_main&) = delete;

    // 0, or 10000 when the layer could not be started (nothing left running).
    int init(void* window, int device, int frequency, int flags);
    // The default device at 44100 Hz for the application's main window.
    int init_default(void* main_window);
    void release();
    int set_master_volume(int volume);
    int log_info();

    int device_count() const { return m_device_count; }
    int device() const { return m_device; }
    const char* device_description(int index) const;
    unsigned device_flags() const { return m_device_flags; }
    int master_volume() const { return m_master_volume; }

private:
    // "bass.ini": 3D switch, master volume and the device list with its override.
    void read_ini();

    int m_device_count;
    int m_device;
    const char* m_descriptions[max_devices];
    unsigned m_device_flags;
    KvBassInfo m_info;
    unsigned m_version;
    int m_master_volume;
};
