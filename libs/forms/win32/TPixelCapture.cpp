/*
 * Copies the client area of a visible window into memory, where single pixels can be read, colours
 * counted or the picture saved as a 24-bit bitmap file. Capture fills mPixels row by row from the
 * top, as 0xRRGGBB, and the other methods read that copy. They work on an empty picture until a
 * capture succeeds.
 */
#include "libs/forms/TPixelCapture.h"

#include "libs/forms/win32/FormsPlatform.h"
#include "libs/forms/TControl.h"

#include <cstdio>
#include <set>

TPixelCapture::TPixelCapture()
    : mWidth(0)
    , mHeight(0)
{
}

bool TPixelCapture::Capture(TControl* aControl)
{
    return aControl && Capture(aControl->Handle());
}

bool TPixelCapture::Capture(HWND aWindow)
{
    // The old picture goes first, so a failed capture leaves an empty one and not stale pixels.
    mWidth = mHeight = 0;
    mPixels.clear();
    if (!aWindow || !IsWindowVisible(aWindow))
        return false;
    // RDW_UPDATENOW has the window painted before the call returns, so the copy shows its current
    // state.
    RedrawWindow(aWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT rect = {};
    GetClientRect(aWindow, &rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return false;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC source = GetDC(aWindow);
    if (!source)
        return false;
    HDC memory = CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (memory && bitmap && bits)
    {
        HGDIOBJ old = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY) != 0;
        // PrintWindow asks the window to draw itself into the bitmap when the screen copy fails.
        if (!copied)
            copied = PrintWindow(aWindow, memory, PW_CLIENTONLY) != 0;
        // GDI may batch its drawing; the bits must not be read directly before the batch is
        // flushed.
        GdiFlush();
        if (copied)
        {
            const std::uint32_t* pixels = static_cast<const std::uint32_t*>(bits);
            mPixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
            // The top byte of a 32-bit BI_RGB pixel has no defined meaning. Clearing it lets equal
            // colours compare equal.
            for (std::uint32_t& pixel : mPixels)
                pixel &= 0xFFFFFF;
            mWidth = width;
            mHeight = height;
        }
        // A bitmap can't be deleted while it is selected into a device context.
        SelectObject(memory, old);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(aWindow, source);
    return copied;
}

std::uint32_t TPixelCapture::Pixel(int aX, int aY) const
{
    // Outside the picture the answer is 0, the same as a black pixel.
    if (aX < 0 || aY < 0 || aX >= mWidth || aY >= mHeight)
        return 0;
    return mPixels[static_cast<size_t>(aY) * mWidth + aX];
}

// Counting stops at aLimit, so a result equal to it means "at least that many".
int TPixelCapture::DistinctColours(int aLimit) const
{
    std::set<std::uint32_t> colours;
    for (std::uint32_t pixel : mPixels)
    {
        colours.insert(pixel);
        if (static_cast<int>(colours.size()) >= aLimit)
            break;
    }
    return static_cast<int>(colours.size());
}

bool TPixelCapture::SaveToBitmapFile(const std::string& aPath) const
{
    if (mWidth <= 0 || mHeight <= 0)
        return false;
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    const unsigned rowSize = (static_cast<unsigned>(mWidth) * 3 + 3) & ~3u;
    const unsigned imageSize = rowSize * static_cast<unsigned>(mHeight);
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER header = {};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + imageSize;
    header.biSize = sizeof(header);
    header.biWidth = mWidth;
    header.biHeight = mHeight; // bottom-up rows
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = imageSize;
    FILE* out = std::fopen(aPath.c_str(), "wb");
    if (!out)
        return false;
    bool ok =
        std::fwrite(&file, sizeof(file), 1, out) == 1 && std::fwrite(&header, sizeof(header), 1, out) == 1;
    std::vector<unsigned char> row(rowSize, 0);
    for (int y = mHeight - 1; ok && y >= 0; --y)
    {
        for (int x = 0; x < mWidth; ++x)
        {
            std::uint32_t pixel = Pixel(x, y);
            // The file wants blue, green, red; the padding bytes after them stay 0.
            row[x * 3 + 0] = static_cast<unsigned char>(pixel & 0xFF);
            row[x * 3 + 1] = static_cast<unsigned char>((pixel >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<unsigned char>((pixel >> 16) & 0xFF);
        }
        ok = std::fwrite(row.data(), 1, rowSize, out) == rowSize;
    }
    // fclose comes first so the file is closed even after a failed write; its result counts
    // because buffered bytes may be written only then.
    return std::fclose(out) == 0 && ok;
}
