#include "libs/client/startup/xni_crash_guard.h"

#include "libs/client/startup/xni_crash_texts.h"
#include "libs/client/startup/xni_region.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/platform/PlatformClock.h"
#include "libs/foundation/platform/PlatformDialogs.h"
#include "libs/foundation/platform/PlatformFiles.h"
#include "libs/foundation/platform/PlatformProcess.h"

#include <windows.h>
#include <dbghelp.h>

#include <csignal>
#include <cstdlib>

namespace
{
// What the crash guard's exception filter and signal handlers work with.
struct crash_guard_state
{
    CRITICAL_SECTION lock; // one dump written at a time
    DWORD main_thread = 0;
    // The guarded run's context, while xni_guarded_main runs.
    const xni_run_context* run = nullptr;
    volatile LONG crashing = 0;
};
// Process-wide: the exception filter and the signal handlers take no argument of their own.
crash_guard_state g_guard;

typedef BOOL(WINAPI* MiniDumpWriteDumpFunction)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                                PMINIDUMP_EXCEPTION_INFORMATION,
                                                PMINIDUMP_USER_STREAM_INFORMATION,
                                                PMINIDUMP_CALLBACK_INFORMATION);

// The dump holds threads, stacks and modules but no data segments: globals may carry the
// user's log-in, which must not land in a file in the clear. The path written, or empty.
std::string xni_write_dump(EXCEPTION_POINTERS* pointers)
{
    std::string folder = xni_crash_dump_folder(KvPlatform::ProgramPath());
    KvPlatform::CreateFolder(folder.c_str());
    const KvPlatform::LocalTime now = KvPlatform::LocalTimeNow();
    std::string path = xni_crash_dump_path(folder, now.year, now.month, now.day, now.hour, now.minute, now.second);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HMODULE help = LoadLibraryA("dbghelp.dll");
    MiniDumpWriteDumpFunction write_dump =
        help ? reinterpret_cast<MiniDumpWriteDumpFunction>(
                   reinterpret_cast<void*>(GetProcAddress(help, "MiniDumpWriteDump")))
             : nullptr;
    bool written = false;
    if (write_dump && file != INVALID_HANDLE_VALUE)
    {
        MINIDUMP_EXCEPTION_INFORMATION information;
        information.ThreadId = GetCurrentThreadId();
        information.ExceptionPointers = pointers;
        information.ClientPointers = TRUE;
        written = write_dump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                             pointers ? &information : nullptr, nullptr, nullptr) != FALSE;
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return written ? path : std::string();
}

[[noreturn]] void xni_end_crashed_run()
{
    EnterCriticalSection(&g_guard.lock);
    xni_message_text message = xni_crash_message(g_guard.run ? xni_get_current_region(*g_guard.run) : 0);
    if (xni_is_unattended())
        xni_error_msg("%s: %s", message.caption, message.text.c_str());
    else
        KvPlatform::ShowErrorBox(message.text.c_str(), message.caption);
    LeaveCriticalSection(&g_guard.lock);
    std::raise(SIGABRT);
    ExitProcess(XNI_CRASH_EXIT_CODE); // should the signal return
}

LONG WINAPI xni_crash_filter(EXCEPTION_POINTERS* pointers)
{
    // Only the main thread's run is guarded.
    if (GetCurrentThreadId() != g_guard.main_thread)
        return EXCEPTION_CONTINUE_SEARCH;
    // A fault while the display is given back is ignored: the message and the exit follow.
    if (InterlockedExchange(&g_guard.crashing, 1) != 0)
        xni_end_crashed_run();

    EnterCriticalSection(&g_guard.lock);
    xni_write_dump(pointers);
    LeaveCriticalSection(&g_guard.lock);

    if (g_guard.run && !g_guard.run->startup.windowed && g_guard.run->release_display)
        g_guard.run->release_display(g_guard.run->display_owner);
    xni_end_crashed_run();
}
} // namespace

std::string xni_write_hang_dump()
{
    return xni_write_dump(nullptr);
}

int xni_guarded_main(void* instance, void* previous_instance, char* command_line, int show,
                     xni_run_routine run_routine, xni_run_context& run)
{
    InitializeCriticalSection(&g_guard.lock);
    g_guard.main_thread = GetCurrentThreadId();
    const xni_run_context* outer = g_guard.run;
    g_guard.run = &run;
    LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(xni_crash_filter);
    int result = run_routine ? run_routine(instance, previous_instance, command_line, show, run) : 0;
    SetUnhandledExceptionFilter(previous);
    g_guard.run = outer;
    DeleteCriticalSection(&g_guard.lock);
    return result;
}
