// What a window of another process shows, for tests that look at a program's picture.
//
// A top-level window (and any window on Windows) is read from the screen through GDI. Under Wine
// the Direct3D frames of a program whose device window is a child reach the screen at the child's
// place in the top-level window's client area (the renderer presents there); the native script
// tests/screen/x_window_capture.py finds that place on the X display and reads the root window
// there (Wine starts native programs), also as a watch of every frame while a program starts.
#pragma once

#include "tests/WineUnixPath.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct PicturePixel
{
    int r, g, b;
};

class WindowPicture
{
public:
    // The client area of hWindow; false when it could not be read.
    bool Take(HWND hWindow)
    {
        m_kPixels.clear();
        m_iWidth = 0;
        m_iHeight = 0;
        const bool bChild = (GetWindowLongA(hWindow, GWL_STYLE) & WS_CHILD) != 0;
        return bChild && WineUnixFileName() ? TakeFromXDisplay(hWindow) : TakeFromScreen(hWindow);
    }

    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }

    PicturePixel At(int iX, int iY) const
    {
        const std::uint32_t uiPixel = m_kPixels[static_cast<size_t>(iY) * m_iWidth + iX];
        return PicturePixel{static_cast<int>((uiPixel >> 16) & 0xFF), static_cast<int>((uiPixel >> 8) & 0xFF),
                            static_cast<int>(uiPixel & 0xFF)};
    }

    // Pixels of about the colour inside [left, right) x [top, bottom).
    int CountNear(int iLeft, int iTop, int iRight, int iBottom, const PicturePixel& kColor) const
    {
        int iCount = 0;
        for (int iY = iTop; iY < iBottom; ++iY)
        {
            for (int iX = iLeft; iX < iRight; ++iX)
                iCount += IsNear(At(iX, iY), kColor) ? 1 : 0;
        }
        return iCount;
    }

    static bool IsNear(const PicturePixel& kPixel, const PicturePixel& kColor)
    {
        const int iTolerance = 24;
        return std::abs(kPixel.r - kColor.r) <= iTolerance && std::abs(kPixel.g - kColor.g) <= iTolerance &&
               std::abs(kPixel.b - kColor.b) <= iTolerance;
    }

private:
    typedef char*(CDECL* UnixFileNameCall)(const WCHAR*);

    // Wine's file-name translation; none outside Wine.
    static UnixFileNameCall WineUnixFileName()
    {
        HMODULE hKernel = GetModuleHandleA("kernel32.dll");
        return hKernel ? reinterpret_cast<UnixFileNameCall>(
                             reinterpret_cast<void*>(GetProcAddress(hKernel, "wine_get_unix_file_name")))
                       : nullptr;
    }

    // Copied from the screen's device context at the window's place (what Direct3D presents is
    // not in the window's own drawing).
    bool TakeFromScreen(HWND hWindow)
    {
        RECT kClient;
        GetClientRect(hWindow, &kClient);
        POINT kOrigin = {0, 0};
        ClientToScreen(hWindow, &kOrigin);
        BITMAPINFO kInfo = {};
        kInfo.bmiHeader.biSize = sizeof(kInfo.bmiHeader);
        kInfo.bmiHeader.biWidth = kClient.right;
        kInfo.bmiHeader.biHeight = -kClient.bottom; // top row first
        kInfo.bmiHeader.biPlanes = 1;
        kInfo.bmiHeader.biBitCount = 32;
        kInfo.bmiHeader.biCompression = BI_RGB;
        HDC hScreen = GetDC(nullptr);
        HDC hMemory = CreateCompatibleDC(hScreen);
        void* pvBits = nullptr;
        HBITMAP hBitmap = CreateDIBSection(hScreen, &kInfo, DIB_RGB_COLORS, &pvBits, nullptr, 0);
        bool bCopied = false;
        if (hMemory && hBitmap && pvBits)
        {
            HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
            bCopied = BitBlt(hMemory, 0, 0, kClient.right, kClient.bottom, hScreen, kOrigin.x, kOrigin.y,
                             SRCCOPY) != 0;
            GdiFlush();
            if (bCopied)
            {
                m_iWidth = kClient.right;
                m_iHeight = kClient.bottom;
                const std::uint32_t* puiPixels = static_cast<const std::uint32_t*>(pvBits);
                m_kPixels.assign(puiPixels, puiPixels + static_cast<size_t>(m_iWidth) * m_iHeight);
            }
            SelectObject(hMemory, hOld);
        }
        if (hBitmap)
            DeleteObject(hBitmap);
        if (hMemory)
            DeleteDC(hMemory);
        ReleaseDC(nullptr, hScreen);
        return bCopied;
    }

    // The screen at the window's place on the X display (found by its client size), read by the
    // native script.
    bool TakeFromXDisplay(HWND hWindow)
    {
        RECT kClient;
        if (!GetClientRect(hWindow, &kClient))
            return false;
        NativeCapture kCapture;
        return kCapture.Start(kClient.right, kClient.bottom, "") && kCapture.WaitForFile(20000) &&
               kCapture.ReadFrame(*this) && m_iWidth == kClient.right && m_iHeight == kClient.bottom;
    }

    friend class WindowPictureWatch;

    // One run of the native script: its file beside a reserved temporary name holds frames of
    // width and height (two 32-bit numbers; 0 for none or the end) and 4 bytes per pixel, top row
    // first. The file appears whole: a native program's end cannot be waited for.
    class NativeCapture
    {
    public:
        NativeCapture()
        {
            char acFolder[MAX_PATH];
            if (GetTempPathA(MAX_PATH, acFolder) && GetTempFileNameA(acFolder, "kvx", 0, m_acReserved))
                m_kFile = std::string(m_acReserved) + ".frames";
        }
        ~NativeCapture()
        {
            if (m_pkFile)
                std::fclose(m_pkFile);
            if (!m_kFile.empty())
            {
                DeleteFileA(m_kFile.c_str());
                DeleteFileA(m_acReserved);
            }
        }
        NativeCapture(const NativeCapture&) = delete;
        NativeCapture& operator=(const NativeCapture&) = delete;

        // Starts the script; kSeconds empty takes one picture, else watches that long.
        bool Start(int iWidth, int iHeight, const std::string& kSeconds)
        {
            const std::string kUnixFile = m_kFile.empty() ? std::string() : UnixPath(m_kFile.c_str());
            if (kUnixFile.empty())
                return false;
            // Through the shell, which hands Python its own path as an absolute one.
            const std::string kLine = std::string("Z:\\bin\\sh -c \"exec ") + KV_NATIVE_PYTHON3 + " " +
                                      KV_X_WINDOW_CAPTURE + " " + std::to_string(iWidth) + " " +
                                      std::to_string(iHeight) + " " + kUnixFile + " " + kSeconds + "\"";
            std::vector<char> kMutableLine(kLine.begin(), kLine.end());
            kMutableLine.push_back('\0');
            STARTUPINFOA kStartup = {};
            kStartup.cb = sizeof(kStartup);
            PROCESS_INFORMATION kProcess = {};
            if (!CreateProcessA(nullptr, kMutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &kStartup, &kProcess))
                return false;
            // Wine starts a native program without handles to it: the process handle comes back
            // empty and the thread handle's field with a stray value, which closed a live handle
            // of this test now and then (a game client's process: the test lost it and could no
            // longer end that client). Only the handles of a started Windows program are closed.
            if (kProcess.hProcess)
            {
                CloseHandle(kProcess.hThread);
                CloseHandle(kProcess.hProcess);
            }
            return true;
        }

        bool WaitForFile(DWORD dwTimeout)
        {
            const DWORD dwStart = GetTickCount();
            while (GetFileAttributesA(m_kFile.c_str()) == INVALID_FILE_ATTRIBUTES)
            {
                if (GetTickCount() - dwStart > dwTimeout)
                    return false;
                Sleep(20);
            }
            m_pkFile = std::fopen(m_kFile.c_str(), "rb");
            return m_pkFile != nullptr;
        }

        // The next frame; false at the end.
        bool ReadFrame(WindowPicture& kPicture)
        {
            std::uint32_t auiSize[2] = {0, 0};
            if (std::fread(auiSize, sizeof(auiSize), 1, m_pkFile) != 1 || auiSize[0] == 0 ||
                auiSize[1] == 0 || auiSize[0] > 4096 || auiSize[1] > 4096)
                return false;
            std::vector<std::uint32_t> kPixels(static_cast<size_t>(auiSize[0]) * auiSize[1]);
            if (std::fread(kPixels.data(), 4, kPixels.size(), m_pkFile) != kPixels.size())
                return false;
            kPicture.m_iWidth = static_cast<int>(auiSize[0]);
            kPicture.m_iHeight = static_cast<int>(auiSize[1]);
            kPicture.m_kPixels.swap(kPixels);
            return true;
        }

    private:
        char m_acReserved[MAX_PATH] = "";
        std::string m_kFile;
        FILE* m_pkFile = nullptr;
    };

    static std::string UnixPath(const char* pcWindowsPath) { return wine_unix_path(pcWindowsPath); }

    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<std::uint32_t> m_kPixels;
};

// Under Wine: every different picture the screen shows at a window of the size while a program
// starts, read from the X display as fast as it goes for some seconds after the window appears. Start it
// before the program, so that the first frames are seen.
class WindowPictureWatch
{
public:
    bool Start(int iWidth, int iHeight, int iSeconds)
    {
        m_iSeconds = iSeconds;
        return m_kCapture.Start(iWidth, iHeight, std::to_string(iSeconds));
    }

    // Waits for the watch to end (the window must appear within a minute); the frames in order.
    std::vector<WindowPicture> Finish()
    {
        std::vector<WindowPicture> kFrames;
        if (!m_kCapture.WaitForFile(static_cast<DWORD>(m_iSeconds + 90) * 1000))
            return kFrames;
        WindowPicture kFrame;
        while (m_kCapture.ReadFrame(kFrame))
            kFrames.push_back(kFrame);
        return kFrames;
    }

private:
    WindowPicture::NativeCapture m_kCapture;
    int m_iSeconds = 0;
};
