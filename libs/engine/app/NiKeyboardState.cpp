/*
 * Keeps the held keys as a 128-bit map indexed by engine key code and derives modifier flags from
 * it and the Caps Lock toggle. MapKey turns virtual-key codes into the codes that SetKeyDown,
 * SetKeyUp and IsKeyDown work on, through a table shared by the whole process and built on demand.
 * The mouse half stores three button bytes of its own; its flags combine a message's button word
 * with the keyboard state.
 */
#include "libs/engine/app/NiKeyboardState.h"

#include <cstring>

namespace
{
unsigned char* g_pucKeyTable = nullptr;

// Both ends are included: 0x60 to 0x6B starting at 96 maps 0x60 to 96 and 0x6B to 107.
void MapRange(unsigned int uiFirstKey, unsigned int uiLastKey, unsigned int uiFirstCode)
{
    for (unsigned int ui = uiFirstKey; ui <= uiLastKey; ++ui)
        g_pucKeyTable[ui] = static_cast<unsigned char>(uiFirstCode + (ui - uiFirstKey));
}

void BuildKeyTable()
{
    // The trailing parentheses zero the table, so keys outside the ranges below map to 0, which
    // IsKeyDown rejects. The ranges yield distinct codes of at most 124, which fit the 128-bit
    // map.
    g_pucKeyTable = new unsigned char[256]();
    MapRange(0x08, 0x09, 8);   // Backspace, Tab
    MapRange(0x0D, 0x0D, 13);  // Enter
    MapRange(0x10, 0x14, 16);  // Shift, Control, Alt, Pause, Caps Lock
    MapRange(0x1B, 0x1B, 10);  // Escape
    MapRange(0x20, 0x28, 32);  // Space, the page and arrow keys
    MapRange(0x2C, 0x2E, 44);  // Print Screen, Insert, Delete
    MapRange(0x30, 0x39, 48);  // digits
    MapRange(0x41, 0x5D, 65);  // letters, the Windows keys, Applications
    MapRange(0x60, 0x6B, 96);  // numeric pad 0-9, multiply, add
    MapRange(0x6D, 0x7B, 109); // numeric pad subtract, decimal, divide, F1-F12
    MapRange(0x90, 0x90, 95);  // Num Lock
    MapRange(0x91, 0x91, 124); // Scroll Lock
    MapRange(0xBA, 0xC0, 21);  // ; = , - . / `
    MapRange(0xDB, 0xDE, 28);  // [ \ ] '
}
} // namespace

NiKeyboardState::NiKeyboardState(bool bCapsLockOn)
    : m_bCapsLock(bCapsLockOn)
{
    std::memset(m_aucDown, 0, sizeof(m_aucDown));
    if (!g_pucKeyTable)
        BuildKeyTable();
}

unsigned char NiKeyboardState::MapKey(unsigned int uiVirtualKey)
{
    // After FreeKeyTable a lookup builds the table again.
    if (!g_pucKeyTable)
        BuildKeyTable();
    return g_pucKeyTable[uiVirtualKey & 0xFF];
}

void NiKeyboardState::FreeKeyTable()
{
    delete[] g_pucKeyTable;
    // Null marks the table as unbuilt; without it the next MapKey would read freed memory.
    g_pucKeyTable = nullptr;
}

bool NiKeyboardState::IsKeyDown(unsigned int uiCode) const
{
    if (uiCode == 0 || uiCode > 127)
        return false;
    // Control, code 17, is bit 1 of byte 2.
    if (m_aucDown[uiCode / 8] & (1u << (uiCode % 8)))
        return true;
    // Caps Lock also counts as down while its toggle is on, even with the key released.
    return uiCode == KEY_CAPS_LOCK && m_bCapsLock;
}

void NiKeyboardState::SetKeyDown(unsigned int uiCode)
{
    if (uiCode < 128)
        m_aucDown[uiCode / 8] |= static_cast<unsigned char>(1u << (uiCode % 8));
}

void NiKeyboardState::SetKeyUp(unsigned int uiCode)
{
    if (uiCode < 128)
        m_aucDown[uiCode / 8] &= static_cast<unsigned char>(~(1u << (uiCode % 8)));
    if (uiCode == KEY_CAPS_LOCK)
        m_bCapsLock = !m_bCapsLock;
}

unsigned int NiKeyboardState::KeyFlags() const
{
    unsigned int uiFlags = 0;
    if (IsKeyDown(KEY_CONTROL))
        uiFlags |= FLAG_CONTROL;
    if (IsKeyDown(KEY_ALT))
        uiFlags |= FLAG_ALT;
    if (IsKeyDown(KEY_LEFT_WINDOWS) || IsKeyDown(KEY_RIGHT_WINDOWS))
        uiFlags |= FLAG_WINDOWS;
    if (IsKeyDown(KEY_SHIFT))
        uiFlags |= FLAG_SHIFT;
    // Reads the toggle, not IsKeyDown, so merely holding the key does not set the flag.
    if (m_bCapsLock)
        uiFlags |= FLAG_CAPS_LOCK;
    return uiFlags;
}

void NiMouseButtonState::SetButton(unsigned int uiIndex)
{
    // Indexes count from 1; 0 and values above 3 are ignored.
    if (uiIndex >= 1 && uiIndex <= 3)
        m_aucDown[uiIndex - 1] = 1;
}

void NiMouseButtonState::ClearButton(unsigned int uiIndex)
{
    if (uiIndex >= 1 && uiIndex <= 3)
        m_aucDown[uiIndex - 1] = 0;
}

bool NiMouseButtonState::IsButtonDown(unsigned int uiIndex) const
{
    return uiIndex >= 1 && uiIndex <= 3 && m_aucDown[uiIndex - 1] != 0;
}

unsigned int NiMouseButtonState::MouseFlags(unsigned int uiButtonWord, const NiKeyboardState& kKeyboard)
{
    // The message's button word: MK_LBUTTON 0x1, MK_RBUTTON 0x2, MK_SHIFT 0x4, MK_CONTROL 0x8,
    // MK_MBUTTON 0x10.
    unsigned int uiFlags = 0;
    // A word of 0x9 (left button and Control) with Alt held gives 0x10 + 0x01 + 0x02 = 0x13.
    if (uiButtonWord & 0x8)
        uiFlags |= NiKeyboardState::FLAG_CONTROL;
    if (kKeyboard.IsKeyDown(NiKeyboardState::KEY_ALT))
        uiFlags |= NiKeyboardState::FLAG_ALT;
    if (kKeyboard.IsKeyDown(NiKeyboardState::KEY_LEFT_WINDOWS) ||
        kKeyboard.IsKeyDown(NiKeyboardState::KEY_RIGHT_WINDOWS))
        uiFlags |= NiKeyboardState::FLAG_WINDOWS;
    if (uiButtonWord & 0x4)
        uiFlags |= NiKeyboardState::FLAG_SHIFT;
    if (uiButtonWord & 0x1)
        uiFlags |= FLAG_LEFT;
    if (uiButtonWord & 0x2)
        uiFlags |= FLAG_RIGHT;
    if (uiButtonWord & 0x10)
        uiFlags |= FLAG_MIDDLE;
    return uiFlags;
}
