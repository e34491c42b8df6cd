// What a window of another process shows, for tests that look at a program's picture.
//
// A top-level window (and any window on Windows) is read from the screen. Under Wine, Direct3D
// of a child window is drawn into an X window of its own and copied onto the screen at each
// present; some displays lose that copy, so the screen shows nothing there, but the frame is
// still in that X window. For a child window under Wine the native script
// tests/screen/x_window_capture.py reads it from the X server (Wine starts native programs).
#pragma once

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
        return bChild && WineUnixFileName() ? TakeFromXWindow(hWindow) : TakeFromScreen(hWindow);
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
            bCopied = BitBlt(hMemory, 0, 0, kClient.right, kClient.bottom, hScreen, kOrigin.x, kOrigin.y, SRCCOPY) != 0;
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

    // The window's X window, found by its client size, read by the native script into a file
    // beside a reserved temporary name: width and height (two 32-bit numbers; 0 when nothing
    // matched), then 4 bytes per pixel, top row first.
    bool TakeFromXWindow(HWND hWindow)
    {
        RECT kClient;
        char acFolder[MAX_PATH];
        char acReserved[MAX_PATH];
        if (!GetClientRect(hWindow, &kClient) || !GetTempPathA(MAX_PATH, acFolder) ||
            !GetTempFileNameA(acFolder, "kvx", 0, acReserved))
            return false;
        const std::string kFile = std::string(acReserved) + ".frame";
        const std::string kUnixFile = UnixPath(kFile.c_str());
        const bool bRead = !kUnixFile.empty() && StartScript(kClient.right, kClient.bottom, kUnixFile) &&
                           Load(kFile.c_str(), kClient.right, kClient.bottom);
        DeleteFileA(kFile.c_str());
        DeleteFileA(acReserved);
        return bRead;
    }

    static std::string UnixPath(const char* pcWindowsPath)
    {
        WCHAR awcPath[MAX_PATH];
        if (!MultiByteToWideChar(CP_ACP, 0, pcWindowsPath, -1, awcPath, MAX_PATH))
            return std::string();
        char* pcUnix = WineUnixFileName()(awcPath);
        if (!pcUnix)
            return std::string();
        std::string kResult(pcUnix);
        HeapFree(GetProcessHeap(), 0, pcUnix);
        return kResult;
    }

    static bool StartScript(int iWidth, int iHeight, const std::string& kUnixOutput)
    {
        // Through the shell, which hands Python its own path as an absolute one.
        const std::string kLine = std::string("Z:\\bin\\sh -c \"exec ") + KV_NATIVE_PYTHON3 + " " +
                                  KV_X_WINDOW_CAPTURE + " " + std::to_string(iWidth) + " " +
                                  std::to_string(iHeight) + " " + kUnixOutput + "\"";
        std::vector<char> kMutableLine(kLine.begin(), kLine.end());
        kMutableLine.push_back('\0');
        STARTUPINFOA kStartup = {};
        kStartup.cb = sizeof(kStartup);
        PROCESS_INFORMATION kProcess = {};
        if (!CreateProcessA(nullptr, kMutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &kStartup,
                            &kProcess))
            return false;
        CloseHandle(kProcess.hThread);
        CloseHandle(kProcess.hProcess);
        return true;
    }

    // Waits for the script's file (a native program's end cannot be waited for), then reads it.
    bool Load(const char* pcFile, int iWidth, int iHeight)
    {
        const DWORD dwStart = GetTickCount();
        while (GetFileAttributesA(pcFile) == INVALID_FILE_ATTRIBUTES)
        {
            if (GetTickCount() - dwStart > 20000)
                return false;
            Sleep(20);
        }
        FILE* pkFile = std::fopen(pcFile, "rb");
        if (!pkFile)
            return false;
        std::uint32_t auiSize[2] = {0, 0};
        bool bRead = std::fread(auiSize, sizeof(auiSize), 1, pkFile) == 1 &&
                     auiSize[0] == static_cast<std::uint32_t>(iWidth) &&
                     auiSize[1] == static_cast<std::uint32_t>(iHeight);
        if (bRead)
        {
            m_kPixels.resize(static_cast<size_t>(iWidth) * iHeight);
            bRead = std::fread(m_kPixels.data(), 4, m_kPixels.size(), pkFile) == m_kPixels.size();
        }
        std::fclose(pkFile);
        if (bRead)
        {
            m_iWidth = iWidth;
            m_iHeight = iHeight;
        }
        else
            m_kPixels.clear();
        return bRead;
    }

    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<std::uint32_t> m_kPixels;
};
