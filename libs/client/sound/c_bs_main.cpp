/*
 * Starts and stops the BASS sound system and holds its device list, flags and master volume.
 * Starting goes through a version check, the settings in bass.ini, a check of the requested device
 * and then the library's own init and start; a failure at one of these steps is logged and ends it
 * before the object counts as initialised. The ini pass comes before the device check because it
 * also counts the devices. Release undoes a completed start and does nothing otherwise.
 */
#include "libs/client/sound/c_bs_main.h"

#include "libs/client/engines/ini/c_xni_ini.h"

#include "libs/foundation/system/QNVResult.h"

#include <cstring>

c_bs_main::c_bs_main()
    : m_device_count(0)
    , m_device(-1)
    , m_descriptions()
    , m_device_flags(0)
    , m_info()
    , m_version(0)
    , m_master_volume(-1)
{
    name = "c_bs_main";
}

c_bs_main::~c_bs_main()
{
    release();
}

const char* c_bs_main::device_description(int index) const
{
    return index >= 0 && index < m_device_count ? m_descriptions[index] : nullptr;
}

void c_bs_main::read_ini()
{
    c_xni_ini ini("bass.ini"); // a missing file is made by the first key written back

    // The start-up music names are read for the music that never plays.
    char mp3[65];
    ini.get_string("init", "mp3", mp3, sizeof(mp3));
    // A name starting with '!' is replaced by the default file name; the mod name below follows
    // the same rule.
    if (mp3[0] == '!')
        std::strcpy(mp3, "init.mp3");
    char mod[65];
    ini.get_string("init", "mod", mod, sizeof(mod));
    if (mod[0] == '!')
        std::strcpy(mod, "init.mod");

    int caps = ini.read_int("device", "3dcaps");
    // A negative value is written back as 0, so the key exists for the user to edit. Zero leaves
    // 3D off and a positive value adds the 3D flag.
    if (caps < 0)
        ini.set_int("device", "3dcaps", 0);
    else if (caps > 0)
        m_device_flags |= kBassInit3D;

    m_master_volume = ini.read_int("device", "volume");
    if (m_master_volume < 0)
    {
        // Any negative volume is normalised to -1, which set_master_volume ignores, so the device
        // keeps the volume it had.
        m_master_volume = -1;
        ini.set_int("device", "volume", -1);
    }

    m_device_count = 0;
    // Ends at the first index without a description or at max_devices, so the count is the number
    // of devices listed without a gap from 0.
    for (int i = 0; i < max_devices; ++i)
    {
        const char* description = BASS_GetDeviceDescription(unsigned(i));
        if (!description)
            break;
        m_descriptions[i] = description;
        m_device_count = i + 1;
        debug_msg("%d: <%s>\n", i, description);
        // A positive entry under the device's name ends the listing with that device as the last
        // one. With three devices and a 1 for the second, the count is 2 and init accepts no index
        // above 1. Devices passed on the way get a 0 entry.
        if (ini.read_int("device", description) > 0)
        {
            debug_msg("%d: <%s> OVERRIDE\n", i, description);
            break;
        }
        ini.set_int("device", description, 0);
    }
}

int c_bs_main::init(void* window, int device, int frequency, int flags)
{
    // A repeated init shuts the running system down first, so BASS is not initialised twice.
    release();
    m_version = BASS_GetVersion();
    // The upper 16 bits must be exactly 0x0203: 0x02030001 passes, while 0x02020001 gives 0x0202
    // and is refused before any device is opened.
    if ((m_version >> 16) != 0x0203)
    {
        error_msg(" %s(%d) : error : wrong version number\n", __FILE__, __LINE__);
        return kFailure;
    }
    debug_msg("Init Bass version %d.%d\n", int(m_version & 0xffff), 0x203);
    read_ini();
    if (m_device_count == 0)
    {
        error_msg(" %s(%d) : error : no sound devices present\n", __FILE__, __LINE__);
        return kFailure;
    }
    // With two devices the accepted values run from -2 to 1; the negative ones are passed on to
    // BASS_Init as they are.
    if (device < -2 || device > m_device_count - 1)
    {
        error_msg(" %s(%d) : error : illegal sound device selected %d [-2..%d]\n", __FILE__, __LINE__, device,
                  m_device_count);
        return kFailure;
    }
    debug_msg("Selecting device : %d\n", device);
    m_device = device;
    m_device_flags |= unsigned(flags);
    if (!BASS_Init(device, unsigned(frequency), m_device_flags, window, nullptr))
    {
        error_msg(" %s(%d) : error : failed to set up sound system\n", __FILE__, __LINE__);
        return kFailure;
    }
    BASS_GetInfo(&m_info);
    if (!BASS_Start())
    {
        error_msg(" %s(%d) : error : failed to initialize the sound system\n", __FILE__, __LINE__);
        BASS_Free(); // a failed start leaves nothing running
        return kFailure;
    }
    debug_msg("Sound system init ok\n");
    // Has to precede the next two calls, as both return without doing anything until the object is
    // initialised.
    state = 1;
    // The answer is not used: a volume that cannot be set is logged, but the start still succeeds.
    set_master_volume(m_master_volume);
    log_info();
    return 0;
}

int c_bs_main::init_default(void* main_window)
{
    // In BASS, device -1 is the system's default output; 44100 is the sample rate in Hz.
    return init(main_window, -1, 44100, 0);
}

void c_bs_main::release()
{
    if (!is_initialized())
        return;
    debug_msg("Releasing Sound Driver\n");
    BASS_Stop();
    BASS_Free();
    state = 0;
}

int c_bs_main::set_master_volume(int volume)
{
    if (!is_initialized() || volume < 0)
        return 0;
    if (!BASS_SetVolume(unsigned(volume)))
    {
        error_msg(" %s(%d) : error : setting the master volume %d\n", __FILE__, __LINE__, volume);
        return kFailure;
    }
    // Stored only after the library accepted it, so a failed call keeps the previous value.
    m_master_volume = volume;
    return 0;
}

int c_bs_main::log_info()
{
    if (!is_initialized())
        return 0;
    debug_msg("<%s>\n", name.c_str());
    debug_msg("-------------------------------------\n");
    debug_msg("BASS Version    : %d.%d\n", int(m_version & 0xffff), int(m_version >> 16));
    debug_msg("DSound Version  : %5.2f\n", m_info.interface_version);
    // A device without the emulated flag counts as hardware, and the memory and slot figures are
    // logged only for such a device.
    bool hardware = (m_info.flags & kBassInfoEmulated) == 0;
    debug_msg("Hardware device : %s\n", hardware ? "Yes" : "No");
    if (hardware)
    {
        debug_msg("Hardware Memory : %d\n", int(m_info.hardware_memory));
        debug_msg("Free Memory     : %d\n", int(m_info.hardware_free));
        debug_msg("Sample Slots    : %d\n", int(m_info.free_slots));
        debug_msg("3d Sample Slots : %d\n", int(m_info.free_3d_slots));
        debug_msg("EAX Support     : %s\n", m_info.eax ? "Yes" : "No");
    }
    debug_msg("Minimum rate    : %d\n", int(m_info.min_rate));
    debug_msg("Maximum rate    : %d\n", int(m_info.max_rate));
    debug_msg("Volume          : %d\n", m_master_volume);
    debug_msg("-------------------------------------\n");
    return 0;
}
